#pragma once
// A star picture tiled without end over what the current camera sees at
// depth 0, scrolled by an eased speed and direction. The hyperspace kind
// always shows the hyperspace picture and is drawn at high detail only.
#include <cstdint>

#include "engine/gfx/Renderable.h"
#include "fx/InterpolatedValue.h"

class Starfield : public Renderable {
    OQA_DECLARE_CLASS();

public:
    enum { NUM_STYLES = 5, STYLE_DEFAULT = 4 };

    // Units per second; eases linearly in 4 s.
    InterpolatedValue speed{1, true, false, 0.25f};
    // Radians, 0 = +x, pi/2 = +y; turns the shorter way in 4 s.
    InterpolatedValue direction{1, true, true, 0.25f};
    // Within [0, skin width) and [0, skin height).
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    uint8_t bHyperspace = 0;
    // 0 to 4; other values are stored but keep the skin.
    int32_t style = STYLE_DEFAULT;

    explicit Starfield(bool hyperspace);
    ~Starfield() override = default;

    // Selects the skin of the style (the hyperspace picture for the
    // hyperspace kind). Without a resource service no skin is looked up.
    void setStyle(int32_t newStyle);
    void tick(double time, double delta) override;
    // One tile per lattice point inside the camera's view at depth 0; in the
    // frame where F9 goes down with right Shift held, black over that view
    // instead, so that such a screenshot leaves the stars out.
    void render() override;
};
