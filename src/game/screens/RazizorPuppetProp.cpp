#include "game/screens/RazizorPuppetProp.h"

#include <cmath>

#include "engine/gfx/Texture.h"
#include "game/framework/ResourceLookup.h"
#include "platform/ProgramRandom.h"

RazizorPuppetProp::RazizorPuppetProp(float x, float y, float z)
    : startPosition(x, y, z), homePosition(x, y, z), frames(findTextureResource(L"razizorPuppet")) {
    phase = static_cast<float>(programRandom()) / 65536.0f;
}

void RazizorPuppetProp::tick(double, double delta) {
    // Once round a second.
    phase = static_cast<float>(std::fmod(double(phase) + delta, 1.0));
    // A triangle wave: 0 up to 1 and back.
    const float t = phase < 0.5f ? phase : 1.0f - phase;
    const float f = 2.0f * t;

    // Through the frames and back, bobbing with them.
    const int n = frames ? static_cast<int>(frames->skins.size()) : 0;
    Skin* skin = nullptr;
    if (n > 0) skin = frames->skins[static_cast<int>(std::trunc(static_cast<float>(n - 1) * f))];
    const Vector place = homePosition + Vector(0.0f, 2.0f * f, 0.0f);
    setTransform(skin, &place, nullptr, nullptr, nullptr);
}
