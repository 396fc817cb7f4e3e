/*
 * Holds a path as two lists, vertices with tangents and the segments joining them, and finds
 * positions on it by distance. Evaluation picks the segment that covers the distance and asks it
 * for a curve or chord point. Editing keys change the lists and then announce the edit, while
 * onEdited sums the segment lengths into totalLength, on which evaluation, fractions and drawing
 * depend. For the game, live vertices are converted into the knots of an engine path. Loading
 * checks both lists and rebuilds the derived values before the path is used.
 */
#include "game/level/EditorBezierPath.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertySubObject.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Skin.h"
#include "game/framework/PlayField.h"
#include "game/level/EditorBezierSegment.h"
#include "game/level/EditorBezierVertex.h"
#include "game/level/EditorLevel.h"
#include "game/paths/BezierPath.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorBezierPath, 0x111a1415u, OQA_PARENT(A99Object), OQA_LINK_FACTORY(EditorBezierPath))

namespace {

// The values index the two tables in evaluateWith, so their order must match the tables.
enum EditorPathKind { kEditorPathCurve = 0, kEditorPathLinear = 1, kEditorPathMixed = 2 };

// Drawing colours: vertex symbols and tangents, handles and the curve.
constexpr uint32_t kEditorPathVertexColor = 0x8000ff80u;
constexpr uint32_t kEditorPathCurveColor = 0xff00ff80u;
// Engine debug bit that shows paths outside the editor.
constexpr int kEditorPathDebugBit = 256;
// Start of the nearest-vertex searches.
constexpr float kEditorPathFarAway = 9.998e7f;

// Finds the context whose pointer position applies: the nearest one among the path's ancestors, or
// the engine's current context if it has no such ancestor. False means there is none, and the
// output is then null.
bool editorPathPointer(const EditorBezierPath* path, const Context** context) {
    for (const BasicLink* link = path->parent; link; link = link->parent)
        if ((*context = dynamic_cast<const Context*>(link))) return true;
    *context = OQA ? OQA->currentContext : nullptr;
    return *context != nullptr;
}

// Requires that no modifier is held, which leaves combinations such as the offsetter's Ctrl+L free
// for other uses.
bool editorPathKeyDown(const OqaInput* input, int key) { return input->isKeyDown(key) && input->modifierState == 0; }

// Steps d along the angle in the x-y plane; a negative d goes backwards. From x = 2 with angle 0
// and d = -5 it reaches x = -3.
Vector editorPathAlong(const Vector& from, float angle, float d, float z) {
    return Vector(from.x + std::cos(angle) * d, from.y + std::sin(angle) * d, z);
}

}  // namespace

EditorBezierPath::EditorBezierPath() {
    // Replaces the icon that the A99Object constructor has already set, before updateVisuals runs.
    editorSkin = lookUpEditorSkin(L"editor_icons:5");
    bHasInvXform = true;
    updateVisuals();
}

EditorBezierPath::~EditorBezierPath() {
    // Segments go before vertices because they hold references to them.
    segments.destroyChildren();
    vertices.destroyChildren();
}

EditorBezierPath* EditorBezierPath::ownerOfList(const BasicLink* list) {
    // The cast gives null for a null list as well as for a list of another type, so both have no
    // owner.
    const auto* parts = dynamic_cast<const EditorBezierPartList*>(list);
    return parts ? parts->owner : nullptr;
}

// --- Evaluation ----------------------------------------------------------------

EditorBezierSegment* EditorBezierPath::findSegment(float d, float* fraction, float* value) const {
    // The distance is first brought into the path's range, by wrapping on a loop and clamping
    // otherwise; then segment lengths are added up until the sum exceeds it. Null is returned only
    // for a path without segments, which evaluateWith rules out beforehand.
    auto* first = static_cast<EditorBezierSegment*>(segments.firstChild);
    if (!first) return nullptr;
    const float total = totalLength;
    float e = 0.0f;
    if (bLooping) {
        // A loop of no length has nowhere to wrap: its start.
        if (!(total > 0.0f)) {
            if (fraction) *fraction = 0.0f;
            if (value) *value = 0.0f;
            return first;
        }
        // fmod keeps the sign of its first argument, so a negative distance is shifted up by one
        // length: with a total of 10, -3 becomes 7. The outer fmod turns a shifted value of
        // exactly 10 back into 0.
        const float m = std::fmod(d, total);
        e = d < 0.0f ? std::fmod(total + m, total) : std::fmod(m, total);
    } else {
        e = std::clamp(d, 0.0f, total);
    }
    float sum = 0.0f;
    for (BasicLink* link = first; link; link = link->next) {
        auto* segment = static_cast<EditorBezierSegment*>(link);
        sum += segment->length;
        // The strict comparison passes over segments of no length, so the division below has a
        // nonzero divisor. With lengths 4 and 6 and e = 7, the second segment matches at 1 - (10 -
        // 7) / 6 = 0.5.
        if (e < sum) {
            const float f = 1.0f - (sum - e) / segment->length;
            if (fraction) *fraction = f;
            // What value receives depends on the other output: the fraction again if that was
            // asked for too, otherwise the distance along the whole path.
            if (value) *value = fraction ? f : e;
            return segment;
        }
    }
    // Reached when e equals the total, such as at the end of an open path, where no sum is
    // greater. The answer is the end of the last segment.
    if (fraction) *fraction = 1.0f;
    if (value) *value = fraction ? 1.0f : e;
    return static_cast<EditorBezierSegment*>(segments.lastChild);
}

// The one evaluation behind all three kinds. The curve takes point and angle from the curve, the
// linear kind takes both from the chord, and the mixed kind moves on the chord but turns with the
// curve.
Vector EditorBezierPath::evaluateWith(int kind, float d, float* angle, bool bExtendBefore, bool bExtendAfter) const {
    static const char* const functions[] = {"evaluate", "evaluateLinear", "evaluateMixed"};
    static const int lines[] = {363, 418, 473};
    if (!segments.firstChild)
        oqaAssertFailed(L"Assertion failed.", "!segments.isEmpty()", functions[kind], "EditorBezierPath", lines[kind]);
    const float total = totalLength;
    // Beyond an open end the path goes on in a straight line if the caller allows it: with a total
    // of 10, d = 12 lies 2 past the last point and d = -3 lies 3 before the first. If not allowed,
    // findSegment clamps to the end. A loop has no ends to extend.
    if (!bLooping && ((d < 0.0f && bExtendBefore) || (d > total && bExtendAfter))) {
        const bool bBefore = d < 0.0f;
        const auto* s = static_cast<const EditorBezierSegment*>(bBefore ? segments.firstChild : segments.lastChild);
        const float a = kind == kEditorPathLinear ? s->getChordAngle() : s->getAngle(bBefore ? 0.0f : 1.0f);
        if (angle) *angle = a;
        Vector from;
        // The extension starts where the drawn shape ends: at the curve's end point, or at the end
        // vertex for the two kinds that follow the chord.
        if (kind == kEditorPathCurve)
            from = s->getPoint(bBefore ? 0.0f : 1.0f);
        else if (s->v1.get() && s->v2.get())
            from = bBefore ? s->v1->vertex : s->v2->vertex;
        return editorPathAlong(from, a, bBefore ? d : d - total, from.z);
    }
    float f = 0.0f;
    // The fraction is a share of the segment's length, and the chord kinds apply the same share to
    // the straight line.
    const EditorBezierSegment* s = findSegment(d, &f);
    if (angle) *angle = kind == kEditorPathLinear ? s->getChordAngle() : s->getAngle(f);
    return kind == kEditorPathCurve ? s->getPoint(f) : s->getChordPoint(f);
}

Vector EditorBezierPath::evaluate(float d, float* angle, bool bExtendBefore, bool bExtendAfter) const {
    return evaluateWith(kEditorPathCurve, d, angle, bExtendBefore, bExtendAfter);
}

Vector EditorBezierPath::evaluateLinear(float d, float* angle, bool bExtendBefore, bool bExtendAfter) const {
    return evaluateWith(kEditorPathLinear, d, angle, bExtendBefore, bExtendAfter);
}

Vector EditorBezierPath::evaluateMixed(float d, float* angle, bool bExtendBefore, bool bExtendAfter) const {
    return evaluateWith(kEditorPathMixed, d, angle, bExtendBefore, bExtendAfter);
}

Vector EditorBezierPath::evaluateStyle(float d, float* angle, bool bExtendBefore, bool bExtendAfter) const {
    // restoreLoaded rejects styles outside this set, because any other value is fatal here.
    switch (style) {
        case STYLE_MIXED: return evaluateMixed(d, angle, bExtendBefore, bExtendAfter);
        case STYLE_LINEAR: return evaluateLinear(d, angle, bExtendBefore, bExtendAfter);
        case STYLE_CURVE: return evaluate(d, angle, bExtendBefore, bExtendAfter);
        default: oqaFatal("evaluateStyle", "EditorBezierPath", 540, L"Should not be here.");
    }
    return Vector();
}

Vector EditorBezierPath::evaluateFraction(float fraction, float* angle, bool bExtendBefore, bool bExtendAfter) const {
    // Fractions outside 0 to 1 work like distances off the ends: 1.2 on a length of 10 asks for
    // distance 12, which extends, clamps or wraps.
    return evaluate(fraction * totalLength, angle, bExtendBefore, bExtendAfter);
}

Vector EditorBezierPath::evaluateLinearFraction(float fraction, float* angle, bool bExtendBefore,
                                                bool bExtendAfter) const {
    return evaluateLinear(fraction * totalLength, angle, bExtendBefore, bExtendAfter);
}

Vector EditorBezierPath::evaluateMixedFraction(float fraction, float* angle, bool bExtendBefore,
                                               bool bExtendAfter) const {
    return evaluateMixed(fraction * totalLength, angle, bExtendBefore, bExtendAfter);
}

Vector EditorBezierPath::evaluateStyleFraction(float fraction, float* angle, bool bExtendBefore,
                                               bool bExtendAfter) const {
    return evaluateStyle(fraction * totalLength, angle, bExtendBefore, bExtendAfter);
}

// --- Building engine paths --------------------------------------------------------

void EditorBezierPath::toPlayField(const Vector& point, const Vector& tangent, Vector* knot, Vector* control) {
    const Vector w = local2world(point);
    // The tangent is an offset, so it is transformed as the difference of two points. The path's
    // translation cancels out while its rotation and scale remain.
    const Vector w2 = local2world(point + tangent);
    *control = w2 - w;
    *knot = w;
    // Only the knot is converted from the scenery level to the playfield context; the control
    // offset keeps its world value. Without a play field, level or context the knot stays in world
    // coordinates.
    const PlayField* field = PlayField::getCurrent();
    const EditorLevel* level = field ? field->getSceneryLevel() : nullptr;
    const Context* playfield = field ? field->getPlayfieldContext() : nullptr;
    if (level && playfield) *knot = playfield->convertPointFrom(level, w.x, w.y, w.z);
}

void EditorBezierPath::buildBezierPath(int32_t&, BezierPath& target, bool bLocal) {
    // Vertices that are no longer live but still in the list must not become knots.
    for (EditorBezierVertex* v : liveVertices()) {
        if (bLocal) {
            target.addKnot(v->vertex, v->tangent);
            continue;
        }
        Vector knot, control;
        toPlayField(v->vertex, v->tangent, &knot, &control);
        target.addKnot(knot, control);
    }
    // The loop is closed only after the last knot has been added, since closing joins the end to
    // the start.
    if (bLooping) target.closeLoop();
}

// --- Editing ---------------------------------------------------------------------

std::vector<EditorBezierVertex*> EditorBezierPath::liveVertices() const {
    std::vector<EditorBezierVertex*> live;
    for (BasicLink* link = vertices.firstChild; link; link = link->next)
        if (isLive(link)) live.push_back(static_cast<EditorBezierVertex*>(link));
    return live;
}

EditorBezierVertex* EditorBezierPath::vertexAt(int32_t index) const {
    // The index counts all children, including those no longer live, so it can differ from a
    // position in liveVertices.
    BasicLink* link = index >= 0 ? vertices.getChild(index) : nullptr;
    return static_cast<EditorBezierVertex*>(link);
}

void EditorBezierPath::sendEdited() { sendEvent(nullptr, EVENT_EDITED, this, this); }

void EditorBezierPath::appendSegment(EditorBezierVertex* start, EditorBezierVertex* end) {
    auto* segment = new EditorBezierSegment();
    // The segment gets its path and end vertices before the replication calls, and joins the list
    // only when it is fully set up.
    segment->local_setup(this, start, end);
    segment->netPostReplicate();
    segment->netPostReplicateLate();
    segments.appendChild(segment);
}

EditorBezierVertex* EditorBezierPath::addVertex(const Vector& p) {
    // Has to be read before the new vertex is appended, or it would name the new vertex itself.
    auto* previous = static_cast<EditorBezierVertex*>(vertices.lastChild);
    auto* vertex = new EditorBezierVertex();
    vertex->netPostReplicate();
    vertex->netPostReplicateLate();
    vertex->setVertex(p);
    vertex->setTangent(0.0f, 0.0f, 0.0f);
    vertices.appendChild(vertex);
    if (previous) {
        // The tangent is a third of the step from the previous vertex: from (0, 0) to (9, 0) it is
        // (3, 0).
        const Vector t = (p - previous->vertex) * (1.0f / 3.0f);
        // The first vertex was added with a zero tangent, having no neighbour, and gets its
        // direction now. Later vertices keep the tangent they were given on arrival.
        if (previous == vertices.firstChild) previous->setTangent(t);
        vertex->setTangent(t);
        appendSegment(previous, vertex);
    }
    // Sent after the segment is in the list, so that a recomputed length includes it.
    sendEdited();
    return vertex;
}

void EditorBezierPath::closeLoop() {
    // A second closing segment is refused, and a single vertex has nothing to be joined to.
    if (bLooping || vertices.getChildCount() < 2) return;
    appendSegment(static_cast<EditorBezierVertex*>(vertices.lastChild),
                  static_cast<EditorBezierVertex*>(vertices.firstChild));
    bLooping = true;
    sendEdited();
}

void EditorBezierPath::removeLastVertex() {
    // At least two vertices remain, because a path needs a segment between two of them to be
    // evaluated.
    if (vertices.getChildCount() < 3) return;
    auto* last = static_cast<EditorBezierVertex*>(vertices.lastChild);
    // Collected first and deleted afterwards, because deleting a segment during the walk would
    // invalidate the link the loop continues from.
    std::vector<EditorBezierSegment*> doomed;
    for (BasicLink* link = segments.firstChild; link; link = link->next) {
        auto* segment = static_cast<EditorBezierSegment*>(link);
        if (isLive(segment) && (segment->v1.get() == last || segment->v2.get() == last)) doomed.push_back(segment);
    }
    // The parts are not registered: they go at once.
    for (EditorBezierSegment* segment : doomed) segment->requestDelete();
    // The vertex goes after the segments that refer to it.
    last->requestDelete();
    sendEdited();
}

// Sets every live vertex to y = 0 and rewrites the tangents as a quarter of the step between
// neighbours, so x = 0 and x = 8 give 2. An inner vertex is written twice and ends with the step
// to its successor; the last keeps the step from its predecessor. No edit is announced here, so
// the caller must do so.
void EditorBezierPath::levelVertices() {
    EditorBezierVertex* previous = nullptr;
    for (EditorBezierVertex* c : liveVertices()) {
        // Levelled before the tangent is computed, and the previous vertex was levelled a round
        // earlier, so the y part of the step comes out as 0.
        c->setVertex(c->vertex.x, 0.0f, c->vertex.z);
        if (previous) {
            const Vector t((c->vertex.x - previous->vertex.x) / 4.0f, (0.0f - previous->vertex.y) / 4.0f,
                           (c->vertex.z - previous->vertex.z) / 4.0f);
            previous->setTangent(t);
            c->setTangent(t);
        }
        previous = c;
    }
}

EditorBezierVertex* EditorBezierPath::findNearestVertex(const Vector& p, float* squaredDistance) const {
    EditorBezierVertex* best = nullptr;
    // Distances are compared squared, so the limit corresponds to about 9999 units. With no vertex
    // nearer than that the result is null and the reported distance is this start value.
    float bestDistance = kEditorPathFarAway;
    for (EditorBezierVertex* v : liveVertices()) {
        const Vector d = v->vertex - p;
        const float s = d.x * d.x + d.y * d.y + d.z * d.z;
        // Of two equally near vertices the earlier one is kept.
        if (s < bestDistance) {
            bestDistance = s;
            best = v;
        }
    }
    if (squaredDistance) *squaredDistance = bestDistance;
    return best;
}

EditorBezierVertex* EditorBezierPath::findNearestTangentHandle(const Vector& p, float* squaredDistance) const {
    EditorBezierVertex* best = nullptr;
    float bestDistance = kEditorPathFarAway;
    for (EditorBezierVertex* v : liveVertices()) {
        // A tangent is stored relative to its vertex, so the handle lies at their sum.
        // moveNearestTangent reverses this by subtracting the vertex from the pointer position.
        const Vector d = v->vertex + v->tangent - p;
        const float s = d.x * d.x + d.y * d.y + d.z * d.z;
        if (s < bestDistance) {
            bestDistance = s;
            best = v;
        }
    }
    if (squaredDistance) *squaredDistance = bestDistance;
    return best;
}

bool EditorBezierPath::pointerInWorld(Vector* world) const {
    const Context* context = nullptr;
    if (!editorPathPointer(this, &context)) return false;
    *world = context->pointerPos;
    return true;
}

void EditorBezierPath::moveNearestVertex() {
    Vector world;
    if (!pointerInWorld(&world)) return;
    // Vertices are stored in the path's own space, so the pointer is converted before it is
    // compared or stored.
    const Vector p = world2local(world);
    EditorBezierVertex* v = findNearestVertex(p);
    if (!v) return;
    v->setVertex(p);
    sendEdited();
}

void EditorBezierPath::moveNearestTangent() {
    Vector world;
    if (!pointerInWorld(&world)) return;
    const Vector p = world2local(world);
    EditorBezierVertex* v = findNearestTangentHandle(p);
    if (!v) return;
    v->setTangent(p - v->vertex);
    sendEdited();
}

bool EditorBezierPath::handleEvent(Event* event) {
    OqaInput* input = OQA ? OQA->pInput : nullptr;
    // Outside the editor, or without input, the path's keys do nothing and the event takes the
    // general way.
    if (!isEditing() || !input) return EditorObject::handleEvent(event);
    if (event->type == EVENT_KEY) {
        if (editorPathKeyDown(input, DIK_A)) {
            Vector world;
            // The key counts as handled even when no context can supply a pointer position and no
            // vertex is added.
            if (pointerInWorld(&world)) addVertex(world2local(world));
            return true;
        }
        if (editorPathKeyDown(input, DIK_C)) {
            closeLoop();
            return true;
        }
        if (editorPathKeyDown(input, DIK_D)) {
            removeLastVertex();
            return true;
        }
        // Unlike A, C and D this does not end the handling: the event still goes on to
        // EditorObject.
        if (editorPathKeyDown(input, DIK_L)) {
            levelVertices();
            sendEdited();
        }
    } else if (event->type == EVENT_POINTER_MOVED && input->modifierState == 0) {
        // Works while the key is held during pointer movement. The nearest vertex is looked up
        // anew on every move, so the drag can pass to another vertex if that one is closer to the
        // pointer.
        if (input->isKeyPressed(DIK_M)) {
            moveNearestVertex();
            return true;
        }
        if (input->isKeyPressed(DIK_N)) {
            moveNearestTangent();
            return true;
        }
    }
    return EditorObject::handleEvent(event);
}

void EditorBezierPath::onEdited() {
    EditorObject::onEdited();
    // Only live segments count, so one that is waiting to be removed adds nothing. Distances are
    // measured against this total, which must therefore be renewed after each change of shape.
    float sum = 0.0f;
    for (BasicLink* link = segments.firstChild; link; link = link->next)
        if (isLive(link)) sum += static_cast<EditorBezierSegment*>(link)->length;
    totalLength = sum;
}

// --- Drawing ---------------------------------------------------------------------

std::vector<Vertex> EditorBezierPath::curveSamples(uint32_t color) {
    std::vector<Vertex> samples;
    const int32_t n = SAMPLES_PER_SEGMENT * segmentCount();
    if (n <= 0) return samples;
    samples.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // Samples are spaced evenly by distance and include both ends: 5 samples on a length of 8
        // lie at 0, 2, 4, 6 and 8. The label in render relies on this spacing.
        const float d = static_cast<float>(i) / static_cast<float>(n - 1) * totalLength;
        const Vector w = local2world(evaluateStyle(d, nullptr, false, false));
        samples.push_back(Vertex{0.0f, 0.0f, color, w.x, w.y, w.z});
    }
    return samples;
}

void EditorBezierPath::nearestOnSamples(const std::vector<Vertex>& samples, const Vector& p, int32_t* index,
                                        float* fraction) {
    float best = 999999.0f;
    *index = 0;
    *fraction = 0.0f;
    // Written as j + 1 < size because size - 1 would wrap round to a huge value for an empty list.
    for (size_t j = 0; j + 1 < samples.size(); ++j) {
        const Vector a(samples[j].x, samples[j].y, samples[j].z);
        const Vector b(samples[j + 1].x, samples[j + 1].y, samples[j + 1].z);
        const Vector ab = b - a;
        const float len = std::sqrt(ab.x * ab.x + ab.y * ab.y + ab.z * ab.z);
        const Vector u = len > 0.0f ? ab * (1.0f / len) : Vector();
        const Vector ap = p - a;
        // The projection of the point on the piece's direction, measured from a. Below 0 the
        // nearest point is a, and beyond the length it is b.
        const float s = ap.x * u.x + ap.y * u.y + ap.z * u.z;
        float candidate = 0.0f;
        float f = 0.0f;
        if (s < 0.0f) {
            candidate = std::sqrt(ap.x * ap.x + ap.y * ap.y + ap.z * ap.z);
        } else if (s > len) {
            const Vector bp = p - b;
            candidate = std::sqrt(bp.x * bp.x + bp.y * bp.y + bp.z * bp.z);
            f = 1.0f;
        } else {
            // The cross product with the unit direction is the perpendicular distance in the x-y
            // plane. For a piece from (0, 0) to (10, 0) and the point (4, 3), s is 4, the distance
            // 3 and the fraction 0.4.
            candidate = std::fabs(u.x * ap.y - u.y * ap.x);
            f = len > 0.0f ? s / len : 0.0f;
        }
        // On equal distances the later piece wins, so a joint is reported as the start of the next
        // piece and not as the end of the one before.
        if (candidate <= best) {
            best = candidate;
            *index = static_cast<int32_t>(j);
            *fraction = f;
        }
    }
}

void EditorBezierPath::render() {
    EditorObject::render();
    const bool bDebug = OQA && (OQA->debugLevel & kEditorPathDebugBit) != 0;
    if (!isEditing() && !bDebug) return;
    Skin* symbol = OQA->pResourceManager ? static_cast<Skin*>(OQA->pResourceManager->find(L"editor_symbols:5", true))
                                         : nullptr;
    for (EditorBezierVertex* v : liveVertices()) {
        const Vector at = local2world(v->vertex);
        if (symbol) {
            Renderable stamp;
            stamp.bSkipVisibility = true;
            stamp.color = kEditorPathVertexColor;
            stamp.setTransform(symbol, &at, nullptr, nullptr, nullptr);
            stamp.render();
        }
        // Both ends are transformed as points, so the handle line follows the path's own
        // transform.
        drawLine(kEditorPathVertexColor, kEditorPathCurveColor, at, local2world(v->vertex + v->tangent));
    }
    if (!segments.firstChild) return;
    const bool bInspected = isInspected();
    // The colour is asked for again on each draw, so an inspected path can change colour from
    // frame to frame.
    const std::vector<Vertex> samples = curveSamples(bInspected ? Global::randomVividColor() : kEditorPathCurveColor);
    VertexBuffer buffer(static_cast<int32_t>(samples.size()));
    std::copy(samples.begin(), samples.end(), buffer.data);
    buffer.markWritten();
    // The samples are in world coordinates, so no object transform may be left in place for this
    // draw.
    if (OQA->pGraphics) OQA->pGraphics->resetWorldTransform();
    buffer.draw(nullptr, VertexBuffer::PRIM_LINES, 0, -1);
    // The marker needs a piece between two samples. With at least two, nearestOnSamples returns an
    // index of at most size - 2, which keeps the access to index + 1 in range.
    if (!bInspected || samples.size() < 2) return;
    Vector pointer;
    if (!pointerInWorld(&pointer)) return;
    int32_t index = 0;
    float fraction = 0.0f;
    nearestOnSamples(samples, pointer, &index, &fraction);
    const Vertex& a = samples[static_cast<size_t>(index)];
    const Vertex& b = samples[static_cast<size_t>(index) + 1];
    const Vector marker(a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction, a.z + (b.z - a.z) * fraction);
    drawCross(0xffffffffu, marker);
    // Even spacing turns the sample position into a share of the path: index 3 with fraction 0.5
    // among 8 samples is 3.5 / 7 = 0.5. Multiplied by totalLength it gives the distance shown as
    // l.
    const double along = (static_cast<double>(index) + fraction) / static_cast<double>(samples.size() - 1);
    if (FontQuad* font = GLOBAL ? GLOBAL->fontTiny : nullptr)
        font->drawText(kEditorPathCurveColor, 3, formatString(L"a=%.3lf, l=%.3lf", along, along * totalLength),
                       Vector(marker.x + 10.0f, marker.y - 10.0f, marker.z));
}

// --- Replication and files ----------------------------------------------------------

void EditorBezierPath::netPostReplicate() {
    EditorObject::netPostReplicate();
    // While editing, the current level must already exist, as its list of paths is read here.
    if (isEditing()) pHomeList.set(EditorLevel::theLevel->bezierList.get());
}

void EditorBezierPath::netPostReplicateLate() {
    // With a skin the radius is left alone. Without one it is the distance of the farthest live
    // vertex from the path's origin: (3, 4, 0) gives the square 25 and a radius of 5.
    if (pSkin) return;
    float largest = 0.0f;
    for (EditorBezierVertex* v : liveVertices())
        largest = std::max(largest, v->vertex.x * v->vertex.x + v->vertex.y * v->vertex.y + v->vertex.z * v->vertex.z);
    boundsRadius = std::sqrt(largest);
}

void EditorBezierPath::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    // Read-only because these two are results: closeLoop sets the flag, and onEdited and
    // restoreLoaded compute the length.
    container->appendChild(new PropertyBool(L"bLooping", Property::PROPERTY_READ_ONLY, &bLooping));
    container->appendChild(new PropertyFloat(L"totalLength", Property::PROPERTY_READ_ONLY, &totalLength));
    container->appendChild(new PropertyEnum<int32_t>(L"style", 0, &style, 3));
    container->appendChild(new PropertySubObject(L"vertices", 0, &vertices));
    container->appendChild(new PropertySubObject(L"segments", 0, &segments));
}

// Returns a description of the first problem, or an empty string if the path can be used. Vertices
// are checked before segments because the segments are measured from them.
std::wstring EditorBezierPath::restoreLoaded(bool bForPlay) {
    if (!std::isfinite(totalLength)) return L"path of no finite length";
    int32_t count = 0;
    for (BasicLink* link = vertices.firstChild; link; link = link->next) {
        const auto* object = static_cast<const OqaBase*>(link);
        // The exact class is tested before the downcast, since a file could put another kind of
        // object in the list.
        if (object->getRuntimeClass() != &EditorBezierVertex::classRecord) return L"path vertex of a wrong class";
        const auto* v = static_cast<const EditorBezierVertex*>(object);
        if (!std::isfinite(v->vertex.x) || !std::isfinite(v->vertex.y) || !std::isfinite(v->tangent.x) ||
            !std::isfinite(v->tangent.y))
            return L"path vertex not a finite number";
        if (++count > MAX_LOADED_VERTICES) return L"path with too many vertices";
    }
    int32_t live = 0;
    for (BasicLink* link = segments.firstChild; link; link = link->next) {
        auto* object = static_cast<OqaBase*>(link);
        if (object->getRuntimeClass() != &EditorBezierSegment::classRecord) return L"path segment of a wrong class";
        auto* s = static_cast<EditorBezierSegment*>(object);
        // Both ends must be in this path's own vertex list, since a segment tied to another path's
        // vertex would not follow this path's edits.
        if (!s->v1.get() || !s->v2.get() || s->v1->parent != &vertices || s->v2->parent != &vertices)
            return L"path segment without two vertices of its path";
        // The back pointer and length are set again for every segment, so nothing below depends on
        // a stored segment length.
        s->pPath = this;
        s->rebuildLength();
        if (isLive(s)) ++live;
    }
    if (live > MAX_LOADED_VERTICES) return L"path with too many segments";
    float sum = 0.0f;
    for (BasicLink* link = segments.firstChild; link; link = link->next)
        if (isLive(link)) sum += static_cast<EditorBezierSegment*>(link)->length;
    // Finite lengths can still add up to infinity, so the sum is tested as well.
    if (!std::isfinite(sum)) return L"path of no finite length";
    // Replaces the stored total with the sum over live segments, by the same rule as onEdited, so
    // that findSegment's running sum and the total agree.
    totalLength = sum;
    if (style < STYLE_CURVE || style > STYLE_MIXED) return L"path with an unknown style";
    // Evaluation asserts that there is a segment, so a path to be played must have one. In the
    // editor a path may still be empty, and the offsetter passes false because its own vertices
    // are not used for building.
    if (bForPlay && !segments.firstChild) return L"path without a segment";
    return L"";
}
