/*
 * Computes points, directions and length for the cubic curve between two referenced vertices.
 * setup sends a call whose handler stores the path and both ends. The shape is read afresh from
 * the vertices on each query, while length is a cached sum. It is refreshed by rebuildLength,
 * which runs on a vertex's referrer notice and after replication.
 */
#include "game/level/EditorBezierSegment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/gfx/Interpolation.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorBezierSegmentRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorBezierSegment, 0xad39ac5bu, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(EditorBezierSegment))

namespace {
// Parameter step of a direction sample.
constexpr float kSegmentAngleStep = 1.0f / 128.0f;
}  // namespace

EditorBezierSegment::EditorBezierSegment() = default;

EditorBezierSegment::~EditorBezierSegment() {
    v2.set(nullptr);
    v1.set(nullptr);
}

void EditorBezierSegment::setup(EditorBezierPath* path, EditorBezierVertex* start, EditorBezierVertex* end) {
    BezierSegmentSetupRPC::send(this, path, start, end);
}

// Stores the ends without calling rebuildLength, so length has to be measured separately before
// distances are taken from it.
void EditorBezierSegment::local_setup(EditorBezierPath* path, EditorBezierVertex* start, EditorBezierVertex* end) {
    pPath = path;
    v1.set(start);
    v2.set(end);
}

Vector EditorBezierSegment::getPoint(float t) const {
    if (!hasVertices()) return Vector();
    Vector p;
    bezierPoint(&p, v1->vertex, v1->tangent, v2->vertex, v2->tangent, t);
    return p;
}

Vector EditorBezierSegment::getChordPoint(float t) const {
    if (!hasVertices()) return Vector();
    Vector p = v1->vertex;
    interpolateVector(&p, v1->vertex, v2->vertex, 1, t);
    return p;
}

// Samples t = i / 31, so the first point is v1, adding nothing, and the last falls on t = 1. The
// sum of 31 straight steps slightly undercuts a bent curve.
void EditorBezierSegment::rebuildLength() {
    length = 0.0f;
    if (!hasVertices()) return;
    Vector previous = v1->vertex;
    for (int i = 0; i < LENGTH_SAMPLES; ++i) {
        const Vector p = getPoint(static_cast<float>(i) / static_cast<float>(LENGTH_SAMPLES - 1));
        const Vector d = p - previous;
        length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        previous = p;
    }
}

float EditorBezierSegment::getAngle(float t) const {
    if (!hasVertices()) return 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    // From t = 127/128 on, the forward sample would reach or pass the end, where getPoint clamps
    // and the difference shrinks to zero. The end tangent supplies the direction instead.
    if (t + kSegmentAngleStep >= 1.0f) return std::atan2(v2->tangent.y, v2->tangent.x);
    const Vector d = getPoint(t + kSegmentAngleStep) - getPoint(t);
    return std::atan2(d.y, d.x);
}

float EditorBezierSegment::getChordAngle() const {
    if (!hasVertices()) return 0.0f;
    return std::atan2(v2->vertex.y - v1->vertex.y, v2->vertex.x - v1->vertex.x);
}

// The four weights blend both positions and tangents. At t = 0.5 they are 0.5, 0.125, 0.5 and
// -0.125, so equal tangents cancel and the point is the chord's middle.
Vector EditorBezierSegment::pointHermite(float t) const {
    if (!hasVertices()) return Vector();
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    return v1->vertex * h00 + v1->tangent * h10 + v2->vertex * h01 + v2->tangent * h11;
}

bool EditorBezierSegment::handleEvent(Event* event) {
    if (event->type == EVENT_REFERRER_NOTICE) rebuildLength();
    return OqaBase::handleEvent(event);
}

void EditorBezierSegment::netPostReplicate() { rebuildLength(); }

void EditorBezierSegment::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    container->appendChild(new PropertyReference<EditorBezierVertex>(L"v1", 0, &v1));
    container->appendChild(new PropertyReference<EditorBezierVertex>(L"v2", 0, &v2));
    // The cast does not adjust the pointer, so OqaBase must lie at the very start of an
    // EditorBezierPath.
    container->appendChild(new PropertyPointer(L"pPath", 0, reinterpret_cast<OqaBase**>(&pPath),
                                               &EditorBezierPath::classRecord));
}
