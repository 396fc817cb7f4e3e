#pragma once
// The throw shared by the particle emitters: where in a cone a particle
// flies and how far, from two draws of the program-wide generator.
#include "engine/core/math/Vector.h"

class OqaBase;
class Skin;
class Texture;

struct ParticleThrow {
    float distance = 0.0f;
    // Radians.
    float angle = 0.0f;

    // Draws r1 and r2. A cone narrower than a full turn shortens the throws
    // towards its edges.
    static ParticleThrow draw(float minDistance, float maxDistance, float direction, float spread);
};

// The named resources the effects draw with; a missing one is fatal.
Texture* findEffectTexture(const wchar_t* name);
Skin* findEffectSkin(const wchar_t* name);
