#pragma once
// The construct call of BulletForceField and its kinds; it runs on the server
// and every client. The wire carries the anchor by UID, the position (x, y),
// the radius, the life rate and the fade fraction, each as a half.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/projectiles/BulletForceField.h"

OQA_RPC_CALL_NAMED(BulletForceFieldConstructRPC, BulletForceField, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](BulletForceField* b, ReceivedPacket* from, OqaBase* anchor, Vector where, float newRadius,
                       double rate,
                       double fraction) { b->local_construct(from, anchor, where, newRadius, rate, fraction); }),
                   OqaBase*, Vector, float, double, double);
