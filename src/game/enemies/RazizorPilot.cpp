/*
 * Sets the pilot's numbers and drops its pair of eggs, both placed from the same down angle so
 * that they stay level with each other.
 */
#include "game/enemies/RazizorPilot.h"

#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "game/enemies/RazizorPilotRPCs.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/ResourceLookup.h"

OQA_IMPLEMENT_HASHED_CLASS(RazizorPilot, 0xd688ca5du, OQA_PARENT(Razizor), OQA_LINK_FACTORY(RazizorPilot))

RazizorPilot::RazizorPilot() {
    hitPointsBase = 125;
    hitPointsPerPlanet = 125;
    pointsBase = 1500;
    pointsPerPlanet = 150;
    hitPitchOffset = -0.2f;
    minFireSeparation = 5.0;
    maxFireSeparation = 50.0;
}

void RazizorPilot::local_attack(ReceivedPacket* from, const Vector& where, int32_t) {
    if (!acceptFinite(from, where, L"An attack position")) return;
    const float down = downAngle();
    const float side = down - HALF_PI;
    // One speed for both eggs.
    const float speed = drawEggSpeed(from);
    const float reach = 10.0f * baseScale;
    // With scale 1, where at (0, 0) and down at 3 pi/2, this is (0, -10) and the eggs start at
    // (10, -10) and (-10, -10). The reach grows with the scale, so the gap does too.
    const Vector ahead(where.x + std::cos(down) * reach, where.y + std::sin(down) * reach, where.z);
    for (float k : {-1.0f, 1.0f}) {
        const Vector beside(std::cos(side) * k * reach, std::sin(side) * k * reach, 0.0f);
        dropEgg(ahead + beside, down, speed);
    }
    if (Sound* drop = findSoundResource(L"eggDrop")) playSoundAt(drop, where, 0.0f, 0.5f);
}
