/*
 * Turns the age into two edge progresses, lays the mesh out as a ring between the matching radii
 * and fades the colour with the outer one. The layout is redone from scratch on every tick, so the
 * flags an owner sets after construction take effect at the next tick.
 */
#include "game/effects/ExpandingRing.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/gfx/Quad.h"
#include "game/paths/MeshSkin.h"

ExpandingRing::ExpandingRing(const Quad& source, int repeats, uint32_t colour, const Vector& at, float z,
                             float radius_, double innerLag_, double rate_)
    : radius(radius_), innerLag(innerLag_), rate(rate_) {
    auto* skin = new MeshSkin();
    if (isHighDetail()) skin->init(64, 6);
    else skin->init(32, 2);
    skin->setFromQuad(&source, false, false, false);
    // The texture length round the ring: 8 repeats of a frame 32 wide give 256.
    skin->setTextureTiling(false, 0.0f, 0.0f, static_cast<float>(repeats) * source.size.width, 0.0f);
    pSkin = skin;
    bOwnsSkin = true;
    position = Vector(at.x, at.y, z);
    color = colour;
    updateVisuals();
}

MeshSkin* ExpandingRing::mesh() const { return static_cast<MeshSkin*>(pSkin); }

void ExpandingRing::tick(double time, double delta) {
    Renderable::tick(time, delta);
    // One pass over 1 / rate seconds; the last frame still draws.
    double p = timeInState * rate;
    // There is no return here, so the clamps below have to hold the progress within 0 to 1 for
    // this last layout.
    if (p >= 1.0) bDestroyRequested = true;
    if (bReverse) p = 1.0 - p;

    // The outer edge leads, the inner one follows after the lag.
    double o = std::clamp(p, 0.0, 1.0);
    // With lag 0.25 and p = 0.625 the inner progress is 0.5. A lag of 1 would divide by zero, so
    // the hole then stays closed.
    double i = innerLag != 1.0 ? std::clamp((p - innerLag) / (1.0 - innerLag), 0.0, 1.0) : 0.0;
    if (bEaseOut) {
        // Fast first, slow later: 0.5 becomes 0.75.
        o = 1.0 - (1.0 - o) * (1.0 - o);
        i = 1.0 - (1.0 - i) * (1.0 - i);
    }

    innerRadius = radius * static_cast<float>(i);
    outerRadius = radius * static_cast<float>(o);
    // Reversed, the two radii trade places, so the mesh edge that is normally inside lies on the
    // outside.
    if (bReverse) mesh()->layoutRing(outerRadius, innerRadius);
    else mesh()->layoutRing(innerRadius, outerRadius);
    mesh()->buildStripIndices();
    updateVisuals();

    // Follows the eased outer progress: 0.75 leaves alpha at 111. Reversed, the progress falls, so
    // alpha rises.
    const int alpha = static_cast<int>(255.0 - 255.0 * o * o);
    color = (color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
}
