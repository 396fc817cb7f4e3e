#include "game/effects/FlamingDebrisPiece.h"

#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "game/effects/EffectMotion.h"
#include "game/effects/SmokeEmitter.h"
#include "platform/Color.h"

FlamingDebrisPiece::FlamingDebrisPiece(uint32_t c1Start, uint32_t c1End, uint32_t c2Start, uint32_t c2End,
                                       uint32_t c3Start, uint32_t c3End, const Vector& start, float z, float angle,
                                       float speed, float size_, double rate_, double advance, OqaBase* layer1,
                                       OqaBase* layer2, OqaBase* layer3)
    : layers{layer1, layer2, layer3},
      rate(rate_),
      size(size_),
      colour1Start(c1Start),
      colour1End(c1End),
      colour2Start(c2Start),
      colour2End(c2End),
      colour3Start(c3Start),
      colour3End(c3End) {
    // The throw, with the head start already flown; the first puff comes in the first tick.
    position = effectThrow(start, z, angle, speed, advance, velocity);
}

void FlamingDebrisPiece::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    const double a = timeInState * rate;

    // The flight is over: wait for the last puff emitter.
    if (a > 1.0) {
        if (!firstChild) bDestroyRequested = true;
        return;
    }

    // Gravity and the step, in the piece's own time.
    const float s = static_cast<float>(rate * delta);
    previousPosition = position;
    effectFallStep(position, velocity, s);

    // A puff behind the piece every interval, its colours aged and its size shrinking.
    puffTimer += delta;
    if (puffTimer < puffInterval) return;
    puffTimer = 0.0;
    const float travel = std::atan2(position.y - previousPosition.y, position.x - previousPosition.x);
    const float age = static_cast<float>(a);
    uint32_t colour1 = 0, colour2 = 0, colour3 = 0;
    lerpColor(&colour1, colour1Start, colour1End, age);
    lerpColor(&colour2, colour2Start, colour2End, age);
    lerpColor(&colour3, colour3Start, colour3End, age);
    const float puffSize = (4.0f - 2.0f * age * age) * size;
    appendChild(new SmokeEmitter(1, colour1, colour2, colour3, layers[0], position, position.z, 50.0f, 50.0f,
                                 travel + PI, QUARTER_PI, rate, rate, puffSize, puffSize, layers[1], layers[2]));
}
