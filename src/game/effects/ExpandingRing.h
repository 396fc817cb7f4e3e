#pragma once
// A ring that grows from nothing to its radius while it fades (a blast's shock
// ring), its hole opening after a lag; reversed it shrinks and brightens (a
// charging attack), and eased it slows toward its end.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class MeshSkin;
class Quad;

class ExpandingRing : public Renderable {
public:
    // Owners may set these after construction.
    bool bReverse = false;
    bool bEaseOut = false;
    float radius = 0.0f;
    // Progress by which the inner edge trails the outer; 0..1.
    double innerLag = 0.0;
    // Progress per second.
    double rate = 0.0;
    // Radii of the last layout.
    float innerRadius = 0.0f;
    float outerRadius = 0.0f;

    // The source frame repeats `repeats` times round the ring.
    ExpandingRing(const Quad& source, int repeats, uint32_t colour, const Vector& position, float z, float radius,
                  double innerLag, double rate);
    ~ExpandingRing() override = default;

    void tick(double time, double delta) override;

    MeshSkin* mesh() const;
};
