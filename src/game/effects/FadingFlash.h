#pragma once
// A display-only flash that flickers as it shrinks to nothing and deletes
// itself once its age passes 1. Not registered; a client appends it to a layer.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class Skin;

class FadingFlash : public Renderable {
    OQA_DECLARE_CLASS();

public:
    float age = 0.0f;
    float startScale = 0.0f;
    // Age per second.
    double rate = 0.0;

    FadingFlash(Skin* skin, uint32_t colour, float x, float y, float z, float startScale, double rate);
    ~FadingFlash() override = default;

    // Ages, shrinks and flickers; asks to be deleted when the age passes 1.
    void tick(double time, double delta) override;
};
