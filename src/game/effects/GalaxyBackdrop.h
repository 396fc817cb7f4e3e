#pragma once
// The galaxy picture of the star map, with glints flashing up every 0.1 to
// 0.5 s over an area three screens wide and high.
#include "engine/core/object/OqaBase.h"

class GalaxyBackdrop : public OqaBase {
public:
    // When the next glint comes; 0 until the first tick has scheduled one.
    double nextGlintTime = 0.0;

    // The picture "galaxy:0" becomes the first child.
    GalaxyBackdrop();
    ~GalaxyBackdrop() override = default;

    void tick(double time, double delta) override;
};
