#pragma once
// One flame of a flamethrower: flies out with an ease-out, plays its
// texture's frames once, cools from yellow through red to grey and shrinks
// from six times longer than wide to square.
#include "engine/gfx/Renderable.h"

class Texture;

class FlameBurstParticle : public Renderable {
public:
    // Its frames are the texture's skins; not owned.
    Texture* pTexture = nullptr;
    Vector start;
    Vector end;
    // Lives per second.
    double rate = 0.0;
    float size = 1.0f;

    FlameBurstParticle(Texture* texture, const Vector& position, float z, float distance, float angle, double rate,
                       float size);
    ~FlameBurstParticle() override = default;

    void tick(double time, double delta) override;

private:
    // The look at life fraction d (0 to 1).
    void showAt(float d);
};
