#pragma once
// The fortune teller of the story scenes: changes picture every whole second
// of the scene clock, in step with every other fortune teller there.
#include "engine/gfx/Renderable.h"

class Texture;

class FortuneTellerProp : public Renderable {
public:
    // "fortuneTeller".
    Texture* frames = nullptr;

    FortuneTellerProp();
    ~FortuneTellerProp() override = default;

    // The frame only; no state, no children.
    void tick(double time, double delta) override;
};
