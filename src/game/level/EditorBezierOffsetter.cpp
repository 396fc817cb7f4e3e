/*
 * Builds a path for a spawn index by blending two bounding paths vertex by vertex. The index first
 * becomes a fraction, by stepping or from a seeded random sequence, and buildBezierPath then
 * applies it to each pair of live vertices. The random modes share randomState between the two
 * steps, so the fraction must be computed before the vertices are walked. The editor preview runs
 * the same building code for a series of indices and draws the results.
 */
#include "game/level/EditorBezierOffsetter.h"

#include <algorithm>

#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/gfx/Interpolation.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/net/NetRole.h"
#include "game/level/EditorBezierVertex.h"
#include "game/paths/BezierPath.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorBezierOffsetter, 0xaf2fe7bau, OQA_PARENT(EditorBezierPath),
                           OQA_LINK_FACTORY(EditorBezierOffsetter))

namespace {
// The preview curves' colour.
constexpr uint32_t kOffsetterPreviewColor = 0x4000ff80u;
// Draws of the seed: 0 .. 0xfffe.
constexpr int32_t kOffsetterSeedRange = 0xffff;
// Most preview curves, for tiny steps.
constexpr int32_t kOffsetterMostPreviews = 1024;
}  // namespace

EditorBezierOffsetter::EditorBezierOffsetter() = default;

EditorBezierOffsetter::~EditorBezierOffsetter() {
    pBezier2.set(nullptr);
    pBezier1.set(nullptr);
}

// A linear congruential step in unsigned arithmetic, where overflow wraps by definition. The upper
// 16 bits make the fraction, so it lies from 0 up to but not including 1. From state 0 the next
// state is 2531011, whose upper half is 38, giving 38 / 65536.
float EditorBezierOffsetter::nextRandomFraction() {
    const uint32_t state = static_cast<uint32_t>(randomState) * 214013u + 2531011u;
    randomState = static_cast<int32_t>(state);
    return static_cast<float>(state >> 16) / 65536.0f;
}

float EditorBezierOffsetter::fractionFor(int32_t i) {
    // Integer division groups the indices: with a batching of 3, indices 0 to 2 give 0 and 3 to 5
    // give 1.
    const int32_t b = i / batching();
    if (offsetterMode == MODE_RANDOM_PATH || offsetterMode == MODE_RANDOM_VERTEX) {
        NetRole* role = NetRole::getCurrent();
        // Without a role there is no random source, so the fraction is a plain multiple of the
        // step, neither batched nor limited to 1.
        if (!role) return static_cast<float>(i) * offsetterStep;
        // Drawn once and then kept, so that a later call with the same index finds the same
        // fraction.
        if (seed < 0) seed = role->netRandom.getI(kOffsetterSeedRange);
        // Each call restarts from the seed and draws b + 1 times, so the result depends on the
        // index and not on the order of calls.
        randomState = seed;
        if (b < 0) return 0.0f;
        float f = 0.0f;
        for (int32_t k = 0; k <= b; ++k) f = nextRandomFraction();
        return f;
    }
    float f = 0.0f;
    float direction = 1.0f;
    for (int32_t k = 0; k < b; ++k) {
        float h = direction * offsetterStep + f;
        // Holding with a step of 0.4 runs 0, 0.4, 0.8, 1, 1. Wrapping turns the 1.2 after 0.8 into
        // 0.2.
        if (h > 1.0f) {
            if (offsetterMode == MODE_HOLD) {
                f = 1.0f;
                continue;
            }
            if (offsetterMode == MODE_WRAP) h -= 1.0f;
        }
        // Overshoot is mirrored at either end and the direction turns. With a step of 0.3 the
        // fractions run 0, 0.3, 0.6, 0.9, then 1.2 becomes 0.8, then 0.5, 0.2, and -0.1 becomes
        // 0.1.
        if (offsetterMode == MODE_BOUNCE) {
            if (h < 0.0f) {
                direction = 1.0f;
                h = -h;
            }
            if (h > 1.0f) {
                h = 2.0f - h;
                direction = -1.0f;
            }
        }
        f = h;
    }
    return f;
}

bool EditorBezierOffsetter::hasBounds() const {
    const EditorBezierPath* first = pBezier1.get();
    const EditorBezierPath* second = pBezier2.get();
    // The second bound may have more live vertices; the surplus is not used. Fewer would leave
    // some of the first without a partner in buildBezierPath.
    return first && second && second->liveVertices().size() >= first->liveVertices().size();
}

void EditorBezierOffsetter::buildBezierPath(int32_t& spawnIndex, BezierPath& target, bool bLocal) {
    if (!hasBounds()) return;
    // In the random modes this also leaves randomState just behind the draw used here, which is
    // where the draws per vertex continue.
    float f = fractionFor(spawnIndex);
    const bool bPerVertex = offsetterMode == MODE_RANDOM_VERTEX && NetRole::getCurrent();
    const std::vector<EditorBezierVertex*> from = pBezier1->liveVertices();
    const std::vector<EditorBezierVertex*> to = pBezier2->liveVertices();
    for (size_t k = 0; k < from.size(); ++k) {
        Vector point = from[k]->vertex;
        Vector tangent = from[k]->tangent;
        interpolateVector(&point, from[k]->vertex, to[k]->vertex, 1, f);
        interpolateVector(&tangent, from[k]->tangent, to[k]->tangent, 1, f);
        if (bLocal) {
            target.addKnot(point, tangent);
        } else {
            Vector knot, control;
            toPlayField(point, tangent, &knot, &control);
            target.addKnot(knot, control);
        }
        // The first vertex uses the fraction of the index and each later one the next draw. As the
        // sequence starts from the seed, the same index rebuilds the same path.
        if (bPerVertex) f = nextRandomFraction();
    }
    if (bLooping) target.closeLoop();
}

std::vector<std::vector<Vertex>> EditorBezierOffsetter::previewCurves() {
    std::vector<std::vector<Vertex>> curves;
    const EditorBezierPath* first = pBezier1.get();
    const EditorBezierPath* second = pBezier2.get();
    if (!isEditing() || !first || !second) return curves;
    const unsigned n = first->vertices.getChildCount();
    if (n < 2 || second->vertices.getChildCount() != n) return curves;
    // A step of 0 (or below) would preview without end.
    if (!(offsetterStep > 0.0f)) return curves;
    // The limit is applied before the conversion to int32_t, which a tiny step would otherwise
    // overflow. A step of 0.25 gives 4 + 1 curves, for indices 0 to 4.
    const double steps = std::min(1.0 / static_cast<double>(offsetterStep), double(kOffsetterMostPreviews));
    const int32_t count = static_cast<int32_t>(steps) + 1;
    for (int32_t i = 0; i < count; ++i) {
        BezierPath built;
        built.style = style;
        // buildBezierPath takes the index by reference, so it gets a copy and the loop counter
        // stays out of its reach.
        int32_t index = i;
        buildBezierPath(index, built, true);
        const int32_t samples = SAMPLES_PER_SEGMENT * built.getSegmentCount();
        std::vector<Vertex> curve;
        for (int32_t j = 0; j < samples; ++j) {
            // Dividing by samples - 1 puts the last sample at exactly 1.
            const float t = static_cast<float>(j) / static_cast<float>(samples - 1);
            const Vector w = local2world(built.evaluateStyleFraction(t, nullptr, false, false));
            curve.push_back(Vertex{0.0f, 0.0f, kOffsetterPreviewColor, w.x, w.y, w.z});
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

void EditorBezierOffsetter::render() {
    EditorBezierPath::render();
    for (const std::vector<Vertex>& curve : previewCurves()) {
        // A curve can lack samples: buildBezierPath adds no knots when the live vertices of the
        // bounds do not pair up, even if the child counts are equal.
        if (curve.empty()) continue;
        VertexBuffer buffer(static_cast<int32_t>(curve.size()));
        std::copy(curve.begin(), curve.end(), buffer.data);
        buffer.markWritten();
        // The samples are world positions already; a world transform left from earlier drawing
        // would move them again.
        if (OQA->pGraphics) OQA->pGraphics->resetWorldTransform();
        buffer.draw(nullptr, VertexBuffer::PRIM_LINES, 0, -1);
    }
}

bool EditorBezierOffsetter::handleEvent(Event* event) {
    OqaInput* input = OQA ? OQA->pInput : nullptr;
    PointerEventManager* manager = OQA ? OQA->pPointerEventManager : nullptr;
    if (event->type == EVENT_KEY && isEditing() && input && input->isKeyDown(DIK_L) && input->modifierState == 2 &&
        manager) {
        OqaBase* under = manager->hoverObject.get();
        // The path may not be its own bound, and the class test makes the cast below valid.
        if (under && under != this && under->getRuntimeClass()->isDerivedFrom(&EditorBezierPath::classRecord)) {
            auto* path = static_cast<EditorBezierPath*>(under);
            // Once a first bound is set, each further press replaces the second.
            if (!pBezier1)
                pBezier1.set(path);
            else
                pBezier2.set(path);
            sendEdited();
            return true;
        }
    }
    return EditorObject::handleEvent(event);
}

void EditorBezierOffsetter::addPropertiesTo(PropertyContainer* container) {
    EditorBezierPath::addPropertiesTo(container);
    container->appendChild(
        new PropertyReference<EditorBezierPath>(L"pBezier1", Property::PROPERTY_RAW_POINTER, &pBezier1));
    container->appendChild(
        new PropertyReference<EditorBezierPath>(L"pBezier2", Property::PROPERTY_RAW_POINTER, &pBezier2));
    container->appendChild(new PropertyEnum<int32_t>(L"offsetterMode", 0, &offsetterMode, 5));
    container->appendChild(new PropertyFloat(L"offsetterStep", 0, &offsetterStep));
    container->appendChild(new PropertyInt(L"offsetterBatching", 0, &offsetterBatching));
}

std::wstring EditorBezierOffsetter::restoreLoaded(bool bForPlay) {
    // Its own vertices take no part in what it builds: none are needed.
    const std::wstring problem = EditorBezierPath::restoreLoaded(false);
    if (!problem.empty()) return problem;
    if (offsetterBatching < 1) {
        OQA_LOG(L"An offsetter's batching %d is taken as 1.", offsetterBatching);
        offsetterBatching = 1;
    }
    // Tested only for play, so an offsetter still lacking its bounds can be opened in the editor.
    if (bForPlay && !hasBounds()) return L"offsetter without two bounds";
    return L"";
}
