#include "menu/RingTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"

namespace {

constexpr uint32_t RING_OPAQUE_BLACK = 0xFF000000u;
constexpr uint32_t RING_CLEAR = 0x00000000u;
// The innermost band: 20 units wide, round a centre radius of 10.
constexpr float RING_FIRST_WIDTH = 20.0f;
constexpr float RING_WIDTH_GROWTH = 1.5f;
// Each soft edge is a quarter of its band's width.
constexpr float RING_FADE_REACH = 1.5f;

}  // namespace

RingTransition::RingTransition() {
    bSkipVisibility = true;
    for (int i = 0; i < SEGMENTS; ++i) {
        const float angle = float(i) * TWO_PI / float(SEGMENTS);
        cosines[i] = std::cos(angle);
        sines[i] = std::sin(angle);
    }
}

void RingTransition::tick(double, double delta) {
    const float step = RATE * static_cast<float>(delta);
    if (coverage < targetCoverage) coverage = std::min(coverage + step, targetCoverage);
    else if (coverage > targetCoverage) coverage = std::max(coverage - step, targetCoverage);
}

int RingTransition::layOutRings(float coverage, float halfDiagonal, Band (&bands)[MAX_RINGS]) {
    int count = 0;
    float width = RING_FIRST_WIDTH;
    float centre = RING_FIRST_WIDTH / 2.0f;
    for (int k = 0; k < MAX_RINGS && centre - width / 2.0f <= halfDiagonal; ++k) {
        // Ring k grows from coverage k / 10 to its full width at 1; thresholds
        // rise with k, so the first ring left out ends the list.
        const float threshold = 0.1f * float(k);
        if (!(coverage > threshold)) break;
        const float growth = threshold == 1.0f ? 0.0f : (coverage - threshold) / (1.0f - threshold);
        const float half = growth * width / 2.0f;
        bands[count++] = Band{centre - RING_FADE_REACH * half, centre - half, centre + half,
                              centre + RING_FADE_REACH * half};

        // The next band starts where this one ends at full width.
        const float nextWidth = RING_WIDTH_GROWTH * width;
        centre += width / 2.0f + nextWidth / 2.0f;
        width = nextWidth;
    }
    return count;
}

void RingTransition::buildStrip(VertexBuffer& strip, float fromRadius, uint32_t fromColor, float toRadius,
                                uint32_t toColor) {
    Vertex* v = strip.data;
    for (int i = 0; i < SEGMENTS; ++i) {
        v[2 * i] = Vertex{0.0f, 0.0f, fromColor, fromRadius * cosines[i], fromRadius * sines[i], 0.0f};
        v[2 * i + 1] = Vertex{0.0f, 0.0f, toColor, toRadius * cosines[i], toRadius * sines[i], 0.0f};
    }
    v[2 * SEGMENTS] = v[0];
    v[2 * SEGMENTS + 1] = v[1];
    strip.markWritten();
}

void RingTransition::render() {
    // Open: nothing at all, which is nearly always.
    if (coverage == 0.0f || bHidden) return;

    // No skin of its own: this loads the transform that centres the rings.
    Renderable::render();
    OqaGraphics* graphics = OQA->pGraphics;
    if (!graphics || !graphics->glContext) return;

    // The rings that reach into the logical screen.
    const float halfWidth = static_cast<float>(graphics->logicalWidth / 2);
    const float halfHeight = static_cast<float>(graphics->logicalHeight / 2);
    Band bands[MAX_RINGS];
    const int count = layOutRings(coverage, std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight), bands);

    // Each ring's core opaque; its soft edges blended, at high detail only.
    for (int k = 0; k < count; ++k) {
        const Band& band = bands[k];
        buildStrip(core, band.inner, RING_OPAQUE_BLACK, band.outer, RING_OPAQUE_BLACK);
        graphics->useAlphaBlend(false);
        core.draw(nullptr, VertexBuffer::PRIM_TRIANGLE_STRIP);
        graphics->useAlphaBlend(true);
        if (!graphics->bHighDetail) continue;
        buildStrip(innerEdge, band.innerFade, RING_CLEAR, band.inner, RING_OPAQUE_BLACK);
        innerEdge.draw(nullptr, VertexBuffer::PRIM_TRIANGLE_STRIP);
        buildStrip(outerEdge, band.outer, RING_OPAQUE_BLACK, band.outerFade, RING_CLEAR);
        outerEdge.draw(nullptr, VertexBuffer::PRIM_TRIANGLE_STRIP);
    }
}
