#include "game/navigation/NavStaticJIT.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"

OQA_IMPLEMENT_HASHED_CLASS(NavStaticJIT, 0x625e28b4, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavStaticJIT))

OQA_RPC(NavStaticJITConstructRPC, NavStaticJIT, local_construct, 0x29e8c51c,
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, Vector, float);

void NavStaticJIT::netSerializeState(Packet& packet) {
    NavCommand::netSerializeState(packet);
    packet.doHalfVector2(&anchorPosition.x);
    packet.doHalfVector2(&anchorLookPoint.x);
}

void NavStaticJIT::step(double, double) {
    Vector lookPoint;
    if (stepSceneryLookPoint(&lookPoint)) targetPosition = anchorPosition - (lookPoint - anchorLookPoint);
}

void NavStaticJIT::local_construct(Vector position, float angle) {
    Vector lookPoint;
    if (!acceptSceneryLookPoint(&lookPoint)) return;
    targetPosition = position;
    targetAngle = angle;
    anchorPosition = position;
    anchorLookPoint = lookPoint;
}

void NavStaticJIT::construct(Vector position, float angle) {
    NavStaticJITConstructRPC call(this, position, angle);
    call.call();
}
