/*
 * Animates one glyph as a pure function of its age: each tick recomputes stretch, position and
 * alpha from timeInState, with nothing accumulated between ticks. The owner sets lineCentreX,
 * delay and endTime after construction; both phases are offset by delay, so glyphs can start
 * staggered.
 */
#include "game/hud/AnimatedGlyph.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Skin.h"

AnimatedGlyph::AnimatedGlyph(Skin* skin, float x, float y, float z) : targetPosition{x, y}, targetZ(z) {
    bSkipVisibility = true;
    pSkin = skin;
    updateVisuals();
}

void AnimatedGlyph::tick(double time, double delta) {
    // Time since creation; the end.
    OqaBase::tick(time, delta);
    const double t = timeInState;
    // Tested before the skin, so a glyph without a picture still expires.
    if (t > endTime + delay) {
        requestDelete();
        return;
    }
    if (!pSkin) return;
    const float halfWidth = static_cast<float>(static_cast<int>(pSkin->size.width * 0.5f));
    float m;
    float sx;
    int alpha;
    if (t < delay + 0.25) {
        // Fly-in: overshoots a little (5/8 of a half turn) and settles.
        m = std::clamp(static_cast<float>((t - delay) / 0.25), 0.0f, 1.0f);
        // Dividing by sin(1.9634955) makes o exactly 1 at m = 1; it peaks near 1.08 at m = 0.8.
        // Before the delay ends m is 0, which gives zero width and zero alpha.
        const float o = std::sin(1.9634955f * m) / 0.9238795f;
        sx = 1.0f - (1.0f - o) * (1.0f - o);
        setPostScale(Vector(sx, 1.0f, 1.0f));
        position = Vector(o * (targetPosition[0] - lineCentreX) + lineCentreX - halfWidth * sx, targetPosition[1], 0.0f);
        alpha = static_cast<int>(m * m * 255.0f);
    } else {
        // Resting, then flying out stretched in the last quarter second.
        const double e = endTime + delay;
        // While resting m clamps to 0, giving scale 1, the target place and alpha 255.
        m = std::clamp(static_cast<float>((t - (e - 0.25)) / 0.25), 0.0f, 1.0f);
        const float mm = 1.0f - (1.0f - m) * (1.0f - m);
        sx = 7.0f * mm + 1.0f;
        setPostScale(Vector(sx, 1.0f, 1.0f));
        // At the end the offset from the line centre is five times the resting one: 10 units
        // become 50, at eightfold width.
        position = Vector(4.0f * mm * (targetPosition[0] - lineCentreX) + targetPosition[0] - halfWidth * sx,
                          targetPosition[1], targetZ);
        alpha = static_cast<int>(255.0f - 255.0f * mm);
    }
    // The alpha is the colour's top byte.
    color = (color & 0xFFFFFFu) | (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24);
    updateVisuals();
}
