#pragma once
// A picture made of colour alone, for the scenery backdrops the data set has
// no picture of: a rectangle centred on (0, 0) in horizontal bands, each stop
// a fraction of the height down from the top edge with its colour, blended
// in between. The renderable's colour tints every stop channel by channel,
// alpha included, as a texture's colour would be tinted.
#include <cstdint>
#include <vector>

#include "engine/gfx/Skin.h"

class BackdropSkin : public Skin {
public:
    struct Stop {
        // 0 the top edge, 1 the bottom edge.
        float fromTop;
        uint32_t colour;
    };
    std::vector<Stop> stops;

    // Stops from the top edge (0) down to the bottom edge (1).
    BackdropSkin(float width, float height, std::vector<Stop> stops);
    ~BackdropSkin() override = default;

    void draw(Renderable* renderable) override;

    // Each channel of colour scaled by the same channel of tint (255 keeps it).
    static uint32_t tinted(uint32_t colour, uint32_t tint);
};
