#pragma once
// The construct call of BulletBoltTwoPart and its kinds; it runs on the
// server and every client. The wire carries position (x, y), angle, speed
// and scale as halves, then the back and the front colour (0xAARRGGBB) as 4
// raw bytes each.
#include "engine/core/math/Vector.h"
#include "engine/core/property/PropertyHelpers.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/projectiles/BulletBoltTwoPart.h"

OQA_RPC_CALL_NAMED(BulletBoltTwoPartConstructRPC, BulletBoltTwoPart, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](BulletBoltTwoPart* b, ReceivedPacket* from, Vector where, float angle, float speed, float scale,
                       DWORDValue back, DWORDValue frontColour) {
                       b->local_construct(from, back, frontColour, where, angle, speed, scale);
                   }),
                   Vector, float, float, float, DWORDValue, DWORDValue);
