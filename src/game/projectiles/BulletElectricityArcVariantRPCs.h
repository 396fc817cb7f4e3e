#pragma once
// The sweeping construct call of BulletElectricityArcVariant; it runs on the
// server and every client. The wire carries the anchor by UID, the position
// (x, y), the start and end angles, the life rate and the fade fraction,
// each as a half.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/projectiles/BulletElectricityArcVariant.h"

OQA_RPC_CALL_NAMED(BulletElectricityArcVariantConstructRPC, BulletElectricityArcVariant, construct,
                   RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](BulletElectricityArcVariant* b, ReceivedPacket* from, OqaBase* anchor, Vector where,
                       float startAngle, float endAngle, double rate, double fraction) {
                       b->local_construct(from, anchor, where, startAngle, endAngle, rate, fraction);
                   }),
                   OqaBase*, Vector, float, float, double, double);
