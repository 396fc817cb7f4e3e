#pragma once
// One puff of an exhaust emitter's pool: flies at its velocity and fades
// while its age runs to 1, then is respawned in place.
#include "engine/gfx/Renderable.h"

class ExhaustParticle : public Renderable {
public:
    // 0 to 1 over the life.
    float age = 0.0f;
    // Units per second.
    Vector velocity;
    // Lives per second.
    float rate = 0.0f;
};
