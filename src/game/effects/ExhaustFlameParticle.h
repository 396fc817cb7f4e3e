#pragma once
// One puff of an engine flame: its place runs from start to end as its age
// goes from 0 to 1.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class ExhaustFlameParticle : public Renderable {
public:
    float age = 0.0f;
    uint8_t brightness = 0;
    Vector start;
    Vector end;
    float rate = 1.3f;
};
