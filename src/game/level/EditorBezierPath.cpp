#include "game/level/EditorBezierPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/property/PropertyArrayBase.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyInt.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorBezierPath, 0x111a1415u, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(EditorBezierPath))

EditorBezierPath::EditorBezierPath() = default;

EditorBezierPath::~EditorBezierPath() { delete[] knotValues; }

void EditorBezierPath::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    container->appendChild(new PropertyInt(L"knotValueCount", Property::PROPERTY_READ_ONLY, &knotValueCount));
    container->appendChild(new PropertyArray<Vector>(L"knotValues", 0, &knotValues, &knotValueCount));
}

void EditorBezierPath::addVertex(const Vector& vertex, const Vector& tangent) {
    path.addKnot(vertex, tangent);
    totalLength = path.totalLength;
    auto* grown = new Vector[static_cast<size_t>(knotValueCount) + 2];
    std::copy(knotValues, knotValues + knotValueCount, grown);
    grown[knotValueCount] = vertex;
    grown[knotValueCount + 1] = tangent;
    delete[] knotValues;
    knotValues = grown;
    knotValueCount += 2;
}

void EditorBezierPath::clearVertices() {
    path.clear();
    totalLength = 0.0f;
    delete[] knotValues;
    knotValues = nullptr;
    knotValueCount = 0;
}

std::wstring EditorBezierPath::restoreKnots() {
    if (knotValueCount < 0 || knotValueCount % 2 != 0 || (knotValueCount > 0 && !knotValues))
        return L"path with an odd knot count";
    if (knotValueCount / 2 > BezierPath::maxPeerSegments + 1) return L"path with too many knots";
    for (int32_t i = 0; i < knotValueCount; ++i)
        if (!std::isfinite(knotValues[i].x) || !std::isfinite(knotValues[i].y) || !std::isfinite(knotValues[i].z))
            return L"path knot not a finite number";
    path.clear();
    for (int32_t i = 0; i < knotValueCount; i += 2) path.addKnot(knotValues[i], knotValues[i + 1]);
    totalLength = path.totalLength;
    if (!std::isfinite(totalLength)) return L"path of no finite length";
    return L"";
}

Vector EditorBezierPath::evaluateFraction(float fraction, float* heading, bool bExtendStart, bool bExtendEnd) const {
    return path.evaluateFraction(fraction, heading, bExtendStart, bExtendEnd);
}

void EditorBezierPath::buildBezierPath(BezierPath& out, bool) const {
    out.clear();
    const int32_t segments = path.getSegmentCount();
    for (int32_t i = 0; i <= segments && segments > 0; ++i) {
        Vector vertex, tangent;
        path.getKnot(i, &vertex, &tangent);
        out.addKnot(vertex, tangent);
    }
    out.bLooping = path.bLooping;
    out.style = path.style;
}
