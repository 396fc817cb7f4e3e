#pragma once
// The remote calls of Corn, registered under the hash of "RPC_Corn_" + the
// sender's name. The motion runs on clients alone. The zero-damage and death
// records are the cob's own for the handlers it overrides; Enemy's records
// are the ones sent and reach the same handlers.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/Corn.h"
#include "game/framework/GameObject.h"

OQA_RPC(CornConstructRPC, Corn, local_construct, OQA_RPC_NAME_ID(Corn, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE, Vector,
        float, float, float, float);
OQA_RPC_NAMED(CornSetMotionRPC, Corn, setMotion, RPC::RUNS_ON_CLIENTS, Vector, Vector, float, float);
OQA_RPC_NAMED(CornOverheatRPC, Corn, overheat, RPC::RUNS_EVERYWHERE);
OQA_RPC_NAMED(CornOnZeroDamageTakenRPC, Corn, onZeroDamageTaken, RPC::RUNS_EVERYWHERE, GameObject*, Vector);
OQA_RPC_NAMED(CornOnDeathRPC, Corn, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
