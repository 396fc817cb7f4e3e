/*
 * Animates a streak between two eased distances from a fixed origin, the head and the delayed
 * tail. Each tick computes both from the age alone, puts the position at the head and scales the
 * picture to the gap between them.
 */
#include "game/effects/StormSpark.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Skin.h"

OQA_IMPLEMENT_CLASS(StormSpark, OQA_PARENT(Renderable), OQA_NO_FACTORY)

namespace {

// 1 - (1 - clamp(d))^2: fast out, easing into the end.
float easeOut(double d) {
    const float k = 1.0f - static_cast<float>(std::clamp(d, 0.0, 1.0));
    return 1.0f - k * k;
}

}  // namespace

StormSpark::StormSpark(Skin* skin, uint32_t colour, float x, float y, float z, float length_, float angle_,
                       double rate_)
    : originZ(z), angle(angle_), length(length_), rate(rate_) {
    origin[0] = x;
    origin[1] = y;
    direction[0] = std::cos(angle);
    direction[1] = std::sin(angle);
    direction[2] = 0.0f;
    bSkipVisibility = true;
    pSkin = skin;
    rotation.z = angle;
    color = colour;
    // Zero scale keeps the spark unseen until its first tick gives it a length.
    scale = Vector(0.0f, 0.0f, 0.0f);
    position = Vector(x, y, z);
    updateVisuals();
}

void StormSpark::tick(double time, double delta) {
    Renderable::tick(time, delta);
    const double d = timeInState * rate;
    const float head = length * easeOut(d);
    // The clamp in easeOut holds the tail at the origin until d = 0.25. Head and tail meet at d =
    // 0.75, both at 0.9375 of the length, so the spark lasts three quarters of a run.
    const float tail = 1.25f * length * easeOut(d - 0.25);
    position = Vector(origin[0] + head * direction[0], origin[1] + head * direction[1], originZ);
    const float width = pSkin ? pSkin->size.width : 0.0f;
    const float sx = width > 0.0f ? (head - tail) / width : 0.0f;
    scale = Vector(sx, std::max(0.5f * sx, 0.25f), 1.0f);
    updateVisuals();
    if (tail > head) bDestroyRequested = true;
}
