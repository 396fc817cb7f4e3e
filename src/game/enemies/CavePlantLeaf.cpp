/*
 * Gives each leaf random sway settings once, then computes its place directly from the absolute
 * time, so no error builds up between frames.
 */
#include "game/enemies/CavePlantLeaf.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "game/enemies/CavePlant.h"
#include "game/framework/ResourceLookup.h"
#include "platform/ProgramRandom.h"

CavePlantLeaf::CavePlantLeaf(CavePlant* owner, uint32_t colour) : plant(owner) {
    swayAmplitude = 10.0f + 35.0f * programRandomFraction();
    swayPhase = programRandomFraction();
    swayTimeOffset = programRandomFraction();
    // Between 0.125 and 0.25, so s takes 4 to 8 seconds to grow by 1.
    swayRate = 0.25 * (0.5 + 0.5 * programRandomFraction());
    const float size = 0.7f + 0.3f * programRandomFraction();
    const float turn = TWO_PI * programRandomFraction();
    const Vector s(size, size, 1.0f);
    const Vector r(0.0f, 0.0f, turn);
    setTransform(findSkinResource(L"cavePlant:5"), nullptr, &r, &s, nullptr);
    color = colour;
}

void CavePlantLeaf::tick(double time, double) {
    const double s = time * swayRate + swayTimeOffset;
    const float c = static_cast<float>(std::cos(6.0 * PI * (double(swayPhase) + s)));
    const float x = swayAmplitude * c;
    // k is 1 for x at or right of the centre and shrinks to the left. At x = -25 it is 0.5, which
    // cuts the height to 0.25 + 0.75 * 0.25, about 0.44 of the amplitude.
    const float k = std::clamp((x + 50.0f) / 50.0f, 0.0f, 1.0f);
    const float y = (0.25f + 0.75f * k * k) * swayAmplitude * static_cast<float>(std::sin(4.0 * PI * s));
    const Vector at(x, y, 0.0f);
    setTransform(nullptr, &at, nullptr, nullptr, plant ? &plant->Xform : nullptr);
}
