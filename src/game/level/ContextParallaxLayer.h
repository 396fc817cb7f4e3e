#pragma once
// One of a level's four scenery layers: a context whose camera follows the
// level camera scaled by the layer's parallax factors.
#include "engine/core/math/Vector.h"
#include "engine/gfx/Context.h"

class ContextParallaxLayer : public Context {
    OQA_DECLARE_CLASS();

public:
    // Factors on the level camera position; only x and y are used and saved.
    Vector parallaxScaling{1.0f, 1.0f, 1.0f};

    // The camera keeps fractional positions.
    ContextParallaxLayer();
    ~ContextParallaxLayer() override;

    // After OqaBase's: "parallaxScaling" with "x" and "y".
    void addPropertiesTo(PropertyContainer* container) override;
    // While editing a dark veil over what the camera sees (or the share of
    // the veils its level planned, LayerVeils), then the children.
    void renderContents() override;
};
