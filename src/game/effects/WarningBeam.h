#pragma once
// The thunder enemy's warning along its path, one second long: a yellow
// striped lattice whose stripes crawl forward; it does not fade.
#include "engine/gfx/Renderable.h"

class BezierPath;
class MeshSkin;

class WarningBeam : public Renderable {
public:
    // Seconds shown.
    double elapsed = 0.0;
    float pathLength = 0.0f;

    explicit WarningBeam(const BezierPath& path);
    ~WarningBeam() override = default;

    void tick(double time, double delta) override;

    MeshSkin* mesh() const;
};
