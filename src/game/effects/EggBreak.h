#pragma once
// The splash of a broken egg: plays its frames once in 0.67 to 1.33 s and
// ends on the frame where its phase reaches 1, after showing the last one.
#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"

class Texture;

class EggBreak : public Renderable {
public:
    Texture* pTexture = nullptr;
    float framePhase = 0.0f;
    // Phase per second.
    float frameRate = 0.0f;

    EggBreak(const Vector& position, float z);
    ~EggBreak() override = default;

    void tick(double time, double delta) override;
};
