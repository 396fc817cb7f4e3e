#include "game/level/EditorBezierPath.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorBezierPath, 0x111a1415u, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(EditorBezierPath))

EditorBezierPath::EditorBezierPath() = default;

EditorBezierPath::~EditorBezierPath() = default;

void EditorBezierPath::addVertex(const Vector& vertex, const Vector& tangent) {
    path.addKnot(vertex, tangent);
    totalLength = path.totalLength;
}

void EditorBezierPath::clearVertices() {
    path.clear();
    totalLength = 0.0f;
}

Vector EditorBezierPath::evaluateFraction(float fraction, float* heading, bool bExtendStart, bool bExtendEnd) const {
    return path.evaluateFraction(fraction, heading, bExtendStart, bExtendEnd);
}
