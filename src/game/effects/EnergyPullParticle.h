#pragma once
// One streak of an energy pull: a stretched streak pointing at the centre,
// with a head sprite at its front, falling in over half a second.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class EnergyPullParticle : public Renderable {
public:
    float centre[2] = {0.0f, 0.0f};
    float centreZ = 0.0f;
    // Direction from the centre to the streak's start, radians.
    float angle = 0.0f;
    // Start distance from the centre, units.
    float distance = 0.0f;
    // At the streak skin's origin, following the streak's world matrix.
    Renderable head;

    EnergyPullParticle(Skin* streakSkin, Skin* headSkin, uint32_t streakColour, uint32_t headColour, float x, float y,
                       float z, float distance, float angle);
    ~EnergyPullParticle() override = default;

    // The front falls in within 0.25 s, the back from 0.25 s to 0.5 s; the
    // streak ends when its back reaches the centre.
    void tick(double time, double delta) override;
    // The streak, then the head.
    void render() override;
};
