#pragma once
// A glint flashing up on the galaxy picture: it swells and shrinks along a
// sine arch while it turns, over one to two seconds.
#include "engine/gfx/Renderable.h"

class GalaxyGlint : public Renderable {
public:
    // 0 to 1 over the life.
    float age = 0.0f;
    // Lives per second, 0.5 to 1.
    float rate = 0.0f;

    GalaxyGlint(float x, float y, float z);
    ~GalaxyGlint() override = default;

    void tick(double time, double delta) override;
};
