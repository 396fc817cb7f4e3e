#pragma once
// One particle of a burst: flies from its start to its end with an ease-out
// while its texture's frames play once over its life, then removes itself.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class Texture;

class BurstParticle : public Renderable {
public:
    // Its frames are the texture's skins; not owned.
    Texture* texture = nullptr;
    Vector start;
    Vector end;
    // Lives per second.
    double rate = 0.0;

    // Turned to the angle when aligned, else to a fresh random angle.
    BurstParticle(Texture* texture, uint32_t colour, const Vector& start, const Vector& end, double rate,
                  float scale, bool bAligned, float angle);
    ~BurstParticle() override = default;

    void tick(double time, double delta) override;
};
