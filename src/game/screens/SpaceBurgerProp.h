#pragma once
// The space burger of the story scenes: cycles three frames sixteen steps a
// second of the scene clock.
#include "engine/gfx/Renderable.h"

class Texture;

class SpaceBurgerProp : public Renderable {
public:
    // "spaceBurger".
    Texture* frames = nullptr;

    SpaceBurgerProp();
    ~SpaceBurgerProp() override = default;

    // The frame only; no state, no children.
    void tick(double time, double delta) override;
};
