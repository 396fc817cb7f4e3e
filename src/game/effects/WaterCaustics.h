#pragma once
// The full-screen light pattern over the underwater scenery, kept in the
// controller's foreground context: a waving lattice whose light fades to
// black as the background's camera goes down.
#include "engine/gfx/Renderable.h"

class MeshSkin;

class WaterCaustics : public Renderable {
    OQA_DECLARE_CLASS();

public:
    // The screen size plus 100 on each axis.
    float width = 0.0f;
    float height = 0.0f;

    WaterCaustics();
    ~WaterCaustics() override = default;

    void tick(double time, double delta) override;

    MeshSkin* mesh() const;
    // White at the camera height 240, black from -1200 down; alpha 0x80.
    static uint32_t colourAtCameraHeight(float y);
};
