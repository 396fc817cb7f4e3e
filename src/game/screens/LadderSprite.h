#pragma once
// The route line of the story route map: a textured ribbon laid along a
// path from its start to a given distance, a rung every 12 units.
#include "engine/gfx/Renderable.h"

class BezierPath;
class Quad;

class LadderSprite : public Renderable {
public:
    // The ribbon's skin; owned by the renderable.
    Quad* quad = nullptr;

    // A quad over the whole "ladder" texture, sized from it.
    LadderSprite();
    ~LadderSprite() override;

    // Reshapes the ribbon to cover the path from distance 0 to length.
    void setLength(const BezierPath& path, float length);
};
