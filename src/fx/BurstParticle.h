#pragma once
// One particle of a burst: flies from its start with an ease-out for `speed`
// units along its angle while its texture's frames play once over its life,
// then removes itself. Shared by the library's explosions and smoke and by
// the game's smoke emitter.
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

    // Turned to the angle when bKeepAngle is set, else to a fresh random
    // angle from the program-wide generator; uniform scale `size`.
    BurstParticle(bool bKeepAngle, uint32_t colour, Texture* texture, const Vector& position, float z, float speed,
                  float angle, double rate, float size);
    ~BurstParticle() override = default;

    void tick(double time, double delta) override;
};
