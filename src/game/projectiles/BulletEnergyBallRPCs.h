#pragma once
// The construct call of BulletEnergyBall; it runs on the server and every
// client. The wire carries position (x, y), angle, speed and scale as
// halves, then the colour (0xAARRGGBB) as 4 raw bytes.
#include "engine/core/math/Vector.h"
#include "engine/core/property/PropertyHelpers.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/projectiles/BulletEnergyBall.h"

OQA_RPC_CALL_NAMED(BulletEnergyBallConstructRPC, BulletEnergyBall, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE,
                   ([](BulletEnergyBall* b, ReceivedPacket* from, Vector where, float angle, float speed, float scale,
                       DWORDValue colour) { b->local_construct(from, colour, where, angle, speed, scale); }),
                   Vector, float, float, float, DWORDValue);
