#include "game/navigation/NavStaticJIT.h"

#include "engine/core/io/Packet.h"
#include "game/navigation/NavStaticJITRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavStaticJIT, 0x625e28b4, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavStaticJIT))

void NavStaticJIT::netSerializeState(Packet& packet) {
    NavCommand::netSerializeState(packet);
    packet.doHalfVector2(&anchorPosition.x);
    packet.doHalfVector2(&anchorLookPoint.x);
}

void NavStaticJIT::step(double, double) {
    Vector lookPoint;
    if (stepSceneryLookPoint(&lookPoint)) targetPosition = anchorPosition - (lookPoint - anchorLookPoint);
}

void NavStaticJIT::local_construct(ReceivedPacket* from, Vector position, float angle) {
    Vector lookPoint;
    if (!acceptSceneryLookPoint(from, &lookPoint)) return;
    targetPosition = position;
    targetAngle = angle;
    anchorPosition = position;
    anchorLookPoint = lookPoint;
}
