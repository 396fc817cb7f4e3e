#pragma once
// The full-screen light pattern over the underwater scenery, kept in the
// controller's foreground context. Draws nothing yet.
#include "engine/gfx/Renderable.h"

class WaterCaustics : public Renderable {
    OQA_DECLARE_CLASS();

public:
    // The screen size plus 100 on each axis.
    float width = 0.0f;
    float height = 0.0f;

    WaterCaustics();
    ~WaterCaustics() override = default;
};
