/*
 * Works out both ends of the flight once, in the constructor. After that tick turns the time in
 * the state into a progress p, which sets the position and the frame together; past 1 it asks for
 * removal and leaves the transform alone.
 */
#include "fx/BurstParticle.h"

#include <cmath>

#include "engine/gfx/Interpolation.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "platform/ProgramRandom.h"

BurstParticle::BurstParticle(bool bKeepAngle, uint32_t colour, Texture* texture_, const Vector& at, float z,
                             float speed, float angle, double rate_, float size)
    : texture(texture_),
      start(at.x, at.y, z),
      end(start + Vector(std::cos(angle), std::sin(angle), 0.0f) * speed),
      rate(rate_) {
    bSkipVisibility = true;
    color = colour;
    position = start;
    rotation.z = bKeepAngle ? angle : programRandomFraction() * TWO_PI;
    setScale(size);
}

void BurstParticle::tick(double time, double delta) {
    updateState(time, delta);
    const float p = static_cast<float>(timeInState * rate);
    if (p > 1.0f) {
        bDestroyRequested = true;
        return;
    }
    // The frames run once over the life, the last one at its end.
    Skin* frame = nullptr;
    const int frames = texture ? static_cast<int>(texture->skins.size()) : 0;
    // The return above keeps p at or below 1, so the index can't pass frames - 1: with 5 frames, p
    // = 0.6 gives 2.4 and so frame 2.
    if (frames > 0) frame = texture->skins[static_cast<size_t>(p * float(frames - 1))];
    Vector at;
    interpolateVector(&at, start, end, 3, p);
    setTransform(frame, &at, nullptr, nullptr, nullptr);
}
