/*
 * Draws an arc as pairs of edge vertices whose knots swing about a base line. Setting the source
 * skin gives texture and height, setting the length computes each knot's base point and amplitude,
 * and tick alone turns these into vertices. That order matters: the length step reads the source's
 * width and uv, and a new length shows only after the next tick.
 */
#include "game/effects/ElectricityArcSkin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/gfx/MathConstants.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/EffectSkinSource.h"
#include "platform/Color.h"

ElectricityArcSkin::ElectricityArcSkin(int jitterStyle_, int numKnots) : jitterStyle(jitterStyle_) {
    OQA_ASSERT(numKnots<=MAXKNOTS);
    // The parameter hides the member of the same name, hence the explicit this.
    this->numKnots = std::max(0, numKnots);
    vertexBuffer.resize(2 * numKnots);
    resetKnots();
}

float ElectricityArcSkin::knotFraction(int i) const {
    return numKnots > 1 ? static_cast<float>(i) / static_cast<float>(numKnots - 1) : 0.0f;
}

void ElectricityArcSkin::setSourceSkin(const Quad& source) {
    pSourceSkin = &source;
    pTexture = source.pTexture;
    resetKnots();
    texelRect = source.texelRect;
    uv = effectSkinSourceUV(source);
    resetKnots();
    size.height = source.size.height;
}

void ElectricityArcSkin::resetKnots() {
    Vertex* v = vertexBuffer.data;
    for (int i = 0; i < numKnots; ++i) {
        // Both edges share one point, so the arc has no area until a tick places the knots.
        v[2 * i] = Vertex{-1.0f, uv.vTop, WHITE, -1.0f, -1.0f, 0.0f};
        v[2 * i + 1] = Vertex{-1.0f, uv.vBottom, WHITE, -1.0f, -1.0f, 0.0f};
        Knot& k = knots[i];
        // The random style takes three draws per knot on every reset: a start angle, a direction,
        // and a speed of one to four turns per second. The flat style keeps the knots' zero angle
        // and speed.
        if (jitterStyle == JITTER_RANDOM) {
            k.angle = randomUnit() * TWO_PI;
            const float sign = randomSign();
            k.angularSpeed = (randomUnit() * SIX_PI + TWO_PI) * sign;
        } else if (jitterStyle == JITTER_FULL) {
            // One full turn spread over the knots makes a single wave along the arc; they all turn
            // at the same two cycles per second, so its shape travels.
            k.angle = TWO_PI * knotFraction(i);
            k.angularSpeed = FOUR_PI;
        }
    }
}

void ElectricityArcSkin::setLength(float length, float jitter, float bow) {
    const float L = std::max(length, 0.0f);
    size.width = L;
    const float sourceWidth = pSourceSkin ? pSourceSkin->size.width : 0.0f;
    const float ratio = sourceWidth != 0.0f ? L / sourceWidth : 0.0f;
    // An arc twice the source's width spans twice the frame's u range.
    const float uEnd = uv.uLeft + (uv.uRight - uv.uLeft) * ratio;
    const float n = static_cast<float>(numKnots);
    for (int i = 0; i < numKnots; ++i) {
        Knot& k = knots[i];
        const float t = knotFraction(i);
        const float e = numKnots > 1 ? std::sin(PI * t) : 0.0f;
        // Knot spacing limits the swing: length 320 over 32 knots gives at most 10 times the
        // jitter, and nothing at the ends, which stay fixed.
        k.amplitude = (L / n) * e * jitter;
        // Reduces the swing to between an eighth and a quarter, drawn anew at each call, so
        // repeated calls change the arc's shape even at the same length.
        if (jitterStyle == JITTER_RANDOM) k.amplitude *= randomUnit() * 0.125f + 0.125f;
        else if (jitterStyle == JITTER_FLAT) k.amplitude = 0.0f;
        k.baseX = L * 0.5f - L * t;
        // With length 80 and bow 1 the middle drops by 10 while the ends stay at 0.
        k.baseY = -e * 0.125f * L * bow;
        k.baseU = uEnd + (uv.uLeft - uEnd) * t;
    }
}

void ElectricityArcSkin::tick(double, double delta) {
    const float sourceHeight = pSourceSkin ? pSourceSkin->size.height : 0.0f;
    Vertex* v = vertexBuffer.data;
    for (int i = 0; i < numKnots; ++i) {
        Knot& k = knots[i];
        const float e = numKnots > 1 ? std::sin(PI * knotFraction(i)) : 0.0f;
        // Half the thickness, since it is added above and below the centre line; a taper of 1
        // closes the ends to a point.
        const float h = sourceHeight * 0.5f * widthScale * (1.0f - taper + e * taper);
        k.angle += k.angularSpeed * static_cast<float>(delta);
        // Only the random style swings along the arc as well.
        if (jitterStyle == JITTER_RANDOM) v[2 * i].x = v[2 * i + 1].x = k.baseX + std::cos(k.angle) * k.amplitude;
        else v[2 * i].x = v[2 * i + 1].x = k.baseX;
        const float y = k.baseY + std::sin(k.angle) * k.amplitude;
        v[2 * i].y = y + h;
        v[2 * i + 1].y = y - h;
        v[2 * i].u = v[2 * i + 1].u = k.baseU + textureScroll;
    }
    vertexBuffer.markWritten();
}
