#pragma once
// The sweeping construct call of BulletTaperVariant; it runs on the server
// and every client. The wire carries the anchor by UID, the position (x, y),
// the start and end angles, the aperture, the life rate and the fade
// fraction, each as a half.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/projectiles/BulletTaperVariant.h"

OQA_RPC_CALL_NAMED(BulletTaperVariantConstructRPC, BulletTaperVariant, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](BulletTaperVariant* b, ReceivedPacket* from, OqaBase* anchor, Vector where, float startAngle,
                       float endAngle, float newAperture, double rate, double fraction) {
                       b->local_construct(from, anchor, where, startAngle, endAngle, newAperture, rate, fraction);
                   }),
                   OqaBase*, Vector, float, float, float, double, double);
