#pragma once
// The construct call of BulletTaper and its kinds; it runs on the server and
// every client. The wire carries the anchor by UID, the position (x, y), the
// angle, the aperture, the life rate and the fade fraction, each as a half.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/projectiles/BulletTaper.h"

OQA_RPC_CALL_NAMED(BulletTaperConstructRPC, BulletTaper, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](BulletTaper* b, ReceivedPacket* from, OqaBase* anchor, Vector where, float angle,
                       float newAperture, double rate, double fraction) {
                       b->local_construct(from, anchor, where, angle, newAperture, rate, fraction);
                   }),
                   OqaBase*, Vector, float, float, double, double);
