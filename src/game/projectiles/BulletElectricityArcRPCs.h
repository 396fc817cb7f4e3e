#pragma once
// The construct call of BulletElectricityArc and its kinds; it runs on the
// server and every client. The wire carries the anchor by UID, the position
// (x, y), the angle, the life rate and the fade fraction, each as a half.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/projectiles/BulletElectricityArc.h"

OQA_RPC_CALL_NAMED(BulletElectricityArcConstructRPC, BulletElectricityArc, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](BulletElectricityArc* b, ReceivedPacket* from, OqaBase* anchor, Vector where, float angle,
                       double rate,
                       double fraction) { b->local_construct(from, anchor, where, angle, rate, fraction); }),
                   OqaBase*, Vector, float, double, double);
