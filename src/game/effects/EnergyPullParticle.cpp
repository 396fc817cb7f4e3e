/*
 * Draws one streak between two moving points on a fixed ray, both falling towards the centre, the
 * front a quarter second ahead of the back. The position is the front point and the horizontal
 * scale spans the gap to the back, so the streak first grows and then shrinks. The head sprite
 * takes over the streak's matrix after every update.
 */
#include "game/effects/EnergyPullParticle.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"

EnergyPullParticle::EnergyPullParticle(Skin* streakSkin, Skin* headSkin, uint32_t streakColour, uint32_t headColour,
                                       float x, float y, float z, float distance_, float angle_)
    : centre{x, y}, centreZ(z), angle(angle_), distance(distance_) {
    bSkipVisibility = true;
    head.bSkipVisibility = true;
    pSkin = streakSkin;
    color = streakColour;
    head.pSkin = headSkin;
    head.color = headColour;
    // The streak points at the centre.
    rotation.z = angle + PI;
    if (streakSkin) head.position = streakSkin->origin;
    position = Vector(x + std::cos(angle) * distance, y + std::sin(angle) * distance, z);
    updateVisuals();
    // Xform has to be refreshed by updateVisuals first, or the head would take a stale matrix.
    head.postXform = Xform;
    head.updateVisuals();
}

void EnergyPullParticle::tick(double time, double delta) {
    Renderable::tick(time, delta);
    // k passes 1 at 0.25 s and 2 at 0.5 s. At 0.125 s the front progress is 0.5, so the front
    // stands at 0.75 of the distance while the back has not moved.
    const float k = static_cast<float>(4.0 * timeInState);
    const float inFront = std::clamp(k, 0.0f, 1.0f);
    const float inBack = std::clamp(k - 1.0f, 0.0f, 1.0f);
    const float front = distance * (1.0f - inFront * inFront);
    const float back = distance * (1.0f - inBack * inBack);
    position = Vector(centre[0] + std::cos(angle) * front, centre[1] + std::sin(angle) * front, centreZ);
    const float width = pSkin ? pSkin->size.width : 0.0f;
    // The gap in skin widths: 100 units with a skin 50 wide gives 2. The back progress never
    // exceeds the front progress, so the stretch is not negative, and a missing skin gives 0
    // instead of a division by zero.
    const float stretch = width > 0.0f ? (back - front) / width : 0.0f;
    scale = Vector(stretch, stretch * 0.5f, 1.0f);
    updateVisuals();
    head.postXform = Xform;
    head.updateVisuals();
    // The clamp makes the back progress exactly 1 from 0.5 s on, so this test is reached without
    // rounding trouble.
    if (back <= 0.0f) bDestroyRequested = true;
}

void EnergyPullParticle::render() {
    Renderable::render();
    head.render();
}
