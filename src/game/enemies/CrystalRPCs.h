#pragma once
// The remote calls of the crystals, registered under the hash of
// "RPC_" + class + "_" + the sender's name. The damage, death and
// state-change records are their own for the handlers they override; the
// framework's records are the ones sent and reach the same handlers.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/enemies/Crystal.h"
#include "game/enemies/CrystalBase.h"
#include "game/enemies/CrystalMinion.h"
#include "game/framework/GameObject.h"

OQA_RPC(CrystalBaseConstructRPC, CrystalBase, local_construct, OQA_RPC_NAME_ID(CrystalBase, construct),
        RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL_NAMED(CrystalBaseOnDamageTakenRPC, CrystalBase, onDamageTaken, RPC::RUNS_EVERYWHERE,
                   ([](CrystalBase* e, ReceivedPacket* from, GameObject* attacker, Vector at, bool bDead) {
                       e->local_onDamageTaken(from, attacker, bDead, at);
                   }),
                   GameObject*, Vector, bool);
OQA_RPC_NAMED(CrystalBaseOnDeathRPC, CrystalBase, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
OQA_RPC_CALL_NAMED(CrystalConstructRPC, Crystal, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](Crystal* c, ReceivedPacket* from, int32_t uid) { c->local_construct(from, uid); }), int32_t);
// On the wire: anchor, angle, scale, colour, then the four times.
OQA_RPC_CALL_NAMED(CrystalMinionConstructRPC, CrystalMinion, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](CrystalMinion* m, ReceivedPacket* from, Vector at, float angle, float s, uint32_t argb,
                       double delay, double thrust, double hold,
                       double retract) { m->local_construct(from, argb, at, angle, s, delay, thrust, hold, retract); }),
                   Vector, float, float, uint32_t, double, double, double, double);
OQA_RPC_CALL_NAMED(CrystalMinionOnStateChangeRPC, CrystalMinion, onStateChange, RPC::RUNS_EVERYWHERE,
                   ([](CrystalMinion* m, ReceivedPacket* from) { m->local_onStateChange(from); }));
