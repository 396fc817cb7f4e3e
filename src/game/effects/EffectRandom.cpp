/*
 * Shapes draws from the one program-wide generator into ranges, signs and fan directions.
 */
#include "game/effects/EffectRandom.h"

#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "platform/ProgramRandom.h"

float randomUnit() { return programRandomFraction(); }

float randomRange(float a, float b) { return a + (b - a) * randomUnit(); }

float randomSign() {
    // Called only to advance the state, whose bit is read next.
    programRandom();
    return (programRandomState & 0x10000u) ? 1.0f : -1.0f;
}

ConeDraw coneSpread(float direction, float spread, float speed) {
    // A draw of 0.75 gives s = 0.5: a quarter of the spread off centre, at about 0.71 of the speed
    // in a narrow fan.
    const float s = 2.0f * randomUnit() - 1.0f;
    ConeDraw draw{direction + s * spread * 0.5f, speed};
    // A full circle keeps every speed.
    if (spread < TWO_PI) draw.speed = speed * std::cos(s * PI * 0.5f);
    return draw;
}
