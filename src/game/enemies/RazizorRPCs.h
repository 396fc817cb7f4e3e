#pragma once
// The remote calls of Razizor; each runs on the server and every client,
// registered under the hash of "RPC_Razizor_" + the sender's name. The
// damage, death and attack records are the chicken's own for the handlers
// it overrides; Enemy's records are the ones sent and reach the same handlers.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Razizor.h"
#include "game/framework/GameObject.h"

OQA_RPC(RazizorConstructRPC, Razizor, local_construct, OQA_RPC_NAME_ID(Razizor, construct), RPC::RUNS_EVERYWHERE | RPC::ONCE);
// A peer's body style outside 0 to 2 is malformed; the program's own is fatal in the handler.
OQA_RPC_NAMED(RazizorSetBodySkinRPC, Razizor, setBodySkin, RPC::RUNS_EVERYWHERE, IntIn<0, 2>, int32_t);
OQA_RPC_NAMED(RazizorSetBrightnessRPC, Razizor, setBrightness, RPC::RUNS_EVERYWHERE, float);
OQA_RPC_NAMED(RazizorSetFaceSkinRPC, Razizor, setFaceSkin, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC_NAMED(RazizorSetLookModeRPC, Razizor, setLookMode, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC_CALL_NAMED(RazizorOnDamageTakenRPC, Razizor, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](Razizor* r, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       r->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(RazizorOnDeathRPC, Razizor, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_NAMED(RazizorAttackRPC, Razizor, attack, RPC::RUNS_EVERYWHERE, Vector, int32_t);
