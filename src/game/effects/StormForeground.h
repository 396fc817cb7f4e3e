#pragma once
// The full-screen cloud layer over the storm scenery, kept in the
// controller's foreground context. Draws nothing yet.
#include "engine/gfx/Renderable.h"

class StormForeground : public Renderable {
    OQA_DECLARE_CLASS();

public:
    // Both the screen width plus 100.
    float width = 0.0f;
    float height = 0.0f;

    StormForeground();
    ~StormForeground() override = default;
};
