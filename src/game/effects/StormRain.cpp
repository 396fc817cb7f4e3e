/*
 * Simulates a fixed set of rain streaks and draws them over a sky skin that the object owns. The
 * constructor scatters the streaks and sizes the vertex buffer; each tick moves the heads, wraps
 * them at the edges and rewrites all the vertices. Rendering draws the sky through the base class
 * first, then the streaks from that buffer.
 */
#include "game/effects/StormRain.h"

#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "game/effects/EffectRandom.h"
#include "game/paths/BackdropSkin.h"

namespace {

// Heavy cloud, darkest at the top.
const std::vector<BackdropSkin::Stop> kStormRainSky = {
    {0.0f, 0xFF2A1E1Bu},
    {0.6f, 0xFF3E3230u},
    {1.0f, 0xFF5A4C48u},
};

// x into [-half, half).
float stormRainWrap(float x, float half) {
    // With half = 400, x = -410 gives a remainder of -10, which is lifted to 790 and returned as
    // 390. A span of 0 must not reach fmod.
    const float span = 2.0f * half;
    if (span <= 0.0f) return x;
    float wrapped = std::fmod(x + half, span);
    if (wrapped < 0.0f) wrapped += span;
    return wrapped - half;
}

}  // namespace

StormRain::StormRain(float width_, float height_, int count) : width(width_), height(height_) {
    bSkipVisibility = true;
    pSkin = new BackdropSkin(width, height, kStormRainSky);
    bOwnsSkin = true;

    // Heads anywhere on the screen, speeds spread evenly.
    for (int i = 0; i < count; ++i) {
        Streak s{};
        s.x = randomRange(-width * 0.5f, width * 0.5f);
        s.y = randomRange(-height * 0.5f, height * 0.5f);
        s.speed = randomRange(MIN_SPEED, MAX_SPEED);
        // Faster streaks are longer: 900 gives 27 pixels, 1500 gives 45.
        s.length = s.speed * LENGTH_PER_SPEED;
        streaks.push_back(s);
    }
    // Six vertices per streak. buildStreaks writes through a raw pointer without a bounds check,
    // so adding streaks later needs a new resize.
    streakBuffer.resize(static_cast<int32_t>(streaks.size() * 6));
    buildStreaks();
    updateVisuals();
}

void StormRain::tick(double time, double delta) {
    Renderable::tick(time, delta);
    // At this heading a streak of speed 1000 moves about 208 pixels left and 978 down each second.
    const float dx = std::cos(HEADING);
    const float dy = std::sin(HEADING);
    const float dt = static_cast<float>(delta);
    for (Streak& s : streaks) {
        s.x += dx * s.speed * dt;
        s.y += dy * s.speed * dt;
        // Past the bottom: back above the top, the tail still out of sight.
        if (s.y < -height * 0.5f) s.y += height + s.length;
        s.x = stormRainWrap(s.x, width * 0.5f);
    }
    buildStreaks();
}

void StormRain::buildStreaks() {
    if (streaks.empty()) return;
    const float dx = std::cos(HEADING);
    const float dy = std::sin(HEADING);
    // Across the streak.
    const float nx = -dy * HALF_WIDTH;
    // The heading turned by a quarter circle and scaled to half the width; adding and subtracting
    // it gives the two sides.
    const float ny = dx * HALF_WIDTH;
    // Only the alpha byte is cleared, so the streak fades along its length without changing hue.
    const uint32_t tail = HEAD_COLOUR & 0x00FFFFFFu;
    Vertex* v = streakBuffer.data;
    for (const Streak& s : streaks) {
        const float tx = s.x - dx * s.length;
        const float ty = s.y - dy * s.length;
        const Vertex tailLeft{0.0f, 0.0f, tail, tx + nx, ty + ny, 0.0f};
        const Vertex tailRight{0.0f, 0.0f, tail, tx - nx, ty - ny, 0.0f};
        const Vertex headLeft{0.0f, 0.0f, HEAD_COLOUR, s.x + nx, s.y + ny, 0.0f};
        const Vertex headRight{0.0f, 0.0f, HEAD_COLOUR, s.x - nx, s.y - ny, 0.0f};
        *v++ = tailLeft;
        *v++ = tailRight;
        *v++ = headLeft;
        *v++ = tailRight;
        *v++ = headRight;
        *v++ = headLeft;
    }
    streakBuffer.markWritten();
}

void StormRain::render() {
    Renderable::render();
    // Hidden or culled: no rain either.
    if (bHidden || !bVisible || streaks.empty()) return;
    OqaGraphics* graphics = OQA->pGraphics;
    if (!graphics || !graphics->glContext) return;
    // The streak vertices are relative to this object's centre, so they need its transform.
    graphics->setDrawTransform(&Xform);
    streakBuffer.draw(nullptr, VertexBuffer::PRIM_TRIANGLES, 0, -1);
}
