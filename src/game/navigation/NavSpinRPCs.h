#pragma once
// The remote calls of NavSpin.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavSpin.h"

OQA_RPC(NavSpinConstructRPC, NavSpin, local_construct, 0x4b174adc, RPC::RUNS_EVERYWHERE | RPC::ONCE, float);
// Clients take the server's angle.
OQA_RPC(NavSpinSetAngleRPC, NavSpin, local_setAngle, 0x3aea0894, RPC::RUNS_ON_CLIENTS, float);
// Registered like the base's begin record; the navigator sends the base's.
OQA_RPC_CALL(NavSpinBeginRPC, NavSpin, 0xd57213e8, RPC::RUNS_EVERYWHERE,
             ([](NavSpin* c, ReceivedPacket* from, Vector p, float a, Enemy* f) { c->local_begin(from, f, p, a); }),
             Vector, float, Enemy*);
