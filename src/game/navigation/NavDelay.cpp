#include "game/navigation/NavDelay.h"

#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/GameObject.h"

OQA_IMPLEMENT_HASHED_CLASS(NavDelay, 0x3f2858d4, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavDelay))

OQA_RPC(NavDelayConstructRPC, NavDelay, local_construct, 0xe3998b3c, RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS,
        double);

void NavDelay::local_begin(GameObject*, Vector startPosition, float startAngle) {
    targetPosition = startPosition;
    targetAngle = startAngle;
}

void NavDelay::local_construct(double delay) { setDuration(delay); }

void NavDelay::construct(double delay) {
    NavDelayConstructRPC call(this, delay);
    call.call();
}
