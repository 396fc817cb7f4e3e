/*
 * Shifts a Bezier move by pathOrigin minus the scenery's look point, fetched anew on each step, so
 * the path scrolls with the level.
 */
#include "game/navigation/NavGotoBezierScenery.h"

#include "engine/core/io/Packet.h"
#include "game/framework/EnemyLinks.h"

OQA_IMPLEMENT_HASHED_CLASS(NavGotoBezierScenery, 0xcc52f230, OQA_PARENT(NavGotoBezier),
                           OQA_LINK_FACTORY(NavGotoBezierScenery))

void NavGotoBezierScenery::render() {
    if (!isDebugDrawing()) return;
    Vector lookPoint;
    if (findSceneryLookPoint(&lookPoint)) drawPath(pathOrigin - lookPoint);
}

void NavGotoBezierScenery::netSerializeState(Packet& packet) {
    NavGotoBezier::netSerializeState(packet);
    packet.doHalfVector2(&pathOrigin.x);
}

void NavGotoBezierScenery::step(double time, double delta) {
    // The shift is added to what the base step leaves in targetPosition, so it comes second. With
    // pathOrigin.x 500 and a look point at 480 the target moves by +20, and at 490 by +10.
    NavGotoBezier::step(time, delta);
    Vector lookPoint;
    if (stepSceneryLookPoint(&lookPoint)) targetPosition += pathOrigin - lookPoint;
}

void NavGotoBezierScenery::local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition,
                                       float startAngle) {
    Vector lookPoint;
    // Only the check matters here; the look point itself is not kept.
    if (!acceptSceneryLookPoint(from, &lookPoint)) return;
    NavGotoBezier::local_begin(from, startFormation, startPosition, startAngle);
}
