/*
 * Reads its target point and heading from a referenced path at a stored fraction on each step. The
 * fraction is not advanced here, so movement comes from the path itself. The debug drawing samples
 * the same path and is static, taking any command whose formation transform should apply.
 */
#include "game/navigation/NavPathPosition.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/VertexBuffer.h"
#include "game/navigation/NavPathPositionRPCs.h"
#include "game/paths/HelperBezierPath.h"

OQA_IMPLEMENT_HASHED_CLASS(NavPathPosition, 0x9c1d98fd, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavPathPosition))

namespace {
constexpr int PATH_DEBUG_POINTS = 32;
}  // namespace

void NavPathPosition::drawHelperPath(NavCommand* command, HelperBezierPath* path) {
    if (!path || !isDebugDrawing()) return;
    Vector points[PATH_DEBUG_POINTS];
    for (int i = 0; i < PATH_DEBUG_POINTS; ++i) {
        // Dividing by one less than the count makes the last sample, 31 / 31, land on fraction 1;
        // dividing by 32 would stop short of the end.
        const float f = static_cast<float>(i) / static_cast<float>(PATH_DEBUG_POINTS - 1);
        // Null because the line needs no heading.
        points[i] = command->formationToWorld(path->evaluateAt(f, nullptr));
    }
    drawDebugLine(points, PATH_DEBUG_POINTS, VertexBuffer::PRIM_LINE_STRIP);
}

void NavPathPosition::render() { drawHelperPath(this, pPath.get()); }

void NavPathPosition::netSerializeState(Packet& packet) {
    NavCommand::netSerializeState(packet);
    serializeReference(packet, pPath, &HelperBezierPath::classRecord);
    packet.doHalf(&fraction);
}

void NavPathPosition::step(double, double) {
    if (HelperBezierPath* path = pPath.get()) targetPosition = path->evaluateAt(fraction, &targetAngle);
}

void NavPathPosition::local_construct(HelperBezierPath* path, float newFraction) {
    pPath = path;
    fraction = newFraction;
}
