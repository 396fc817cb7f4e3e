/*
 * Offsets a start position by how far the scenery camera's look point has moved since begin. Begin
 * stores both anchors, and each step works from them afresh, so no error builds up over frames.
 */
#include "game/navigation/NavGlueToScenery.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavGlueToSceneryRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavGlueToScenery, 0xa840556e, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavGlueToScenery))

void NavGlueToScenery::netSerializeState(Packet& packet) {
    NavCommand::netSerializeState(packet);
    packet.doHalfVector2(&anchorPosition.x);
    packet.doHalfVector2(&anchorLookPoint.x);
}

void NavGlueToScenery::step(double, double) {
    Vector lookPoint;
    // With the anchor at (100, 50) and a look point gone from (0, 0) to (0, 30), the target is
    // (100, 20).
    if (stepSceneryLookPoint(&lookPoint)) targetPosition = anchorPosition - (lookPoint - anchorLookPoint);
}

void NavGlueToScenery::local_begin(ReceivedPacket* from, Enemy*, Vector startPosition, float startAngle) {
    Vector lookPoint;
    // Refusal comes first, leaving target and anchors untouched.
    if (!acceptSceneryLookPoint(from, &lookPoint)) return;
    targetPosition = startPosition;
    targetAngle = startAngle;
    anchorPosition = startPosition;
    anchorLookPoint = lookPoint;
}

void NavGlueToScenery::local_construct(float angle) { targetAngle = angle; }
