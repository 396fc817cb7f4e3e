/*
 * Keeps its own angle and writes it over rotation.z after each parent step, so the turn the parent
 * left there does not stay.
 */
#include "game/enemies/ChickTumble.h"

#include "engine/gfx/MathConstants.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(ChickTumble, 0xa91972cbu, OQA_PARENT(Chick), OQA_LINK_FACTORY(ChickTumble))

ChickTumble::ChickTumble() {
    animRate = 6.0f;
    spinAngle = TWO_PI * programRandomFraction();
}

void ChickTumble::tick(double time, double delta) {
    Chick::tick(time, delta);
    // The sum is not wrapped; a full turn takes about 6.3 seconds.
    spinAngle += static_cast<float>(delta);
    showSpin();
}

void ChickTumble::updateLook() {
    Chick::updateLook();
    showSpin();
}

void ChickTumble::showSpin() {
    rotation.z = spinAngle;
    updateVisuals();
}
