/*
 * Travels a straight line using the progress kept by NavMove. Construction stores the speed and
 * target, begin fixes the start and derives heading and rate from them, and each step places the
 * target at the eased progress. Begin therefore has to come after construction.
 */
#include "game/navigation/NavGotoPoint.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/gfx/Interpolation.h"
#include "engine/gfx/VertexBuffer.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavGotoPointRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavGotoPoint, 0xfc110939, OQA_PARENT(NavMove), OQA_LINK_FACTORY(NavGotoPoint))

void NavGotoPoint::render() {
    if (!isDebugDrawing()) return;
    const Vector points[2] = {startPoint, targetPoint};
    drawDebugLine(points, 2, VertexBuffer::PRIM_LINES);
}

void NavGotoPoint::netSerializeState(Packet& packet) {
    NavMove::netSerializeState(packet);
    packet.doHalfVector2(&startPoint.x);
    packet.doHalfVector2(&targetPoint.x);
}

void NavGotoPoint::step(double time, double delta) {
    NavMove::step(time, delta);
    interpolateVector(&targetPosition, startPoint, targetPoint, 1, easedProgress());
}

void NavGotoPoint::local_begin(ReceivedPacket*, Enemy*, Vector startPosition, float) {
    // The base's begin is not called, so progress is reset here.
    progress = 0.0f;
    startPoint = startPosition;
    targetAngle = std::atan2(targetPoint.y - startPoint.y, targetPoint.x - startPoint.x);
    const Vector d = targetPoint - startPoint;
    // The length includes z, while the heading uses x and y only. Unless time-based, speed 100
    // over an offset of (30, 40, 0) has length 50 and gives rate 2, so the move takes half a
    // second.
    progressRate = rateForLength(std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z));
}

void NavGotoPoint::local_construct2(bool bTimeBased_, float speed_, Vector target) {
    local_construct(nullptr, bTimeBased_, speed_);
    targetPoint = target;
}
