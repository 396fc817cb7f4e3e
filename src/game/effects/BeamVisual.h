#pragma once
// The picture of a continuous beam, kept by its outlet as a child and shaped
// by it every frame; hidden while the outlet does not fire.
#include "engine/gfx/Renderable.h"

class BeamVisual : public Renderable {
public:
    ~BeamVisual() override = default;

    // length along +x from the position; bend (-1..1) and bHit as the kind uses them.
    virtual void setLength(float length, float bend, bool bHit) = 0;
};
