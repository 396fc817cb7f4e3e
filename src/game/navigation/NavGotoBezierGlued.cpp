/*
 * Shifts chosen knots of a Bezier path at begin by the distance the scenery scrolled since
 * construction, then starts the usual path move. Construction records the look point that begin
 * compares with, so it must come first.
 */
#include "game/navigation/NavGotoBezierGlued.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavGotoBezierGluedRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavGotoBezierGlued, 0x3af50f26, OQA_PARENT(NavGotoBezier),
                           OQA_LINK_FACTORY(NavGotoBezierGlued))

void NavGotoBezierGlued::netSerializeState(Packet& packet) {
    NavGotoBezier::netSerializeState(packet);
    packet.doBool(&bGlueFirstPoint);
    packet.doBool(&bGlueLastPoint);
    packet.doBool(&bGlueAllPoints);
    packet.doHalfVector2(&anchorLookPoint.x);
}

void NavGotoBezierGlued::local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition,
                                     float startAngle) {
    Vector lookPoint;
    // A refused look point returns before the base begin, so knots, progress and rate all stay as
    // they were.
    if (!acceptSceneryLookPoint(from, &lookPoint)) return;
    const Vector d = lookPoint - anchorLookPoint;
    if (hasPath()) {
        // Knot indices 0 .. segment count; the last is the end point.
        const int last = path.getSegmentCount();
        for (int i = 0; i <= last; ++i) {
            // With two segments the indices are 0, 1 and 2; the first and last flags select 0 and
            // 2, while knot 1 moves only when all points are glued.
            if (!(bGlueAllPoints || (i == 0 && bGlueFirstPoint) || (i == last && bGlueLastPoint))) continue;
            Vector point, tangent;
            path.getKnot(i, &point, &tangent);
            // If the look point went from (0, 0) to (0, 30), a knot at (100, 200) moves to (100,
            // 170). Its tangent is an offset and needs no shift.
            path.setKnot(i, point - d, tangent);
        }
    }
    NavGotoBezier::local_begin(from, startFormation, startPosition, startAngle);
}

void NavGotoBezierGlued::local_construct(ReceivedPacket* from, bool bTimeBased_, float speed_) {
    NavMove::local_construct(from, bTimeBased_, speed_);
    Vector lookPoint;
    if (acceptSceneryLookPoint(from, &lookPoint)) anchorLookPoint = lookPoint;
}
