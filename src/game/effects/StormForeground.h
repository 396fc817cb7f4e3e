#pragma once
// The full-screen cloud layer over the storm scenery, kept in the
// controller's foreground context: a faint square lattice that drifts and
// waves.
#include "engine/gfx/Renderable.h"

class MeshSkin;

class StormForeground : public Renderable {
    OQA_DECLARE_CLASS();

public:
    // Both the screen width plus 100.
    float width = 0.0f;
    float height = 0.0f;

    StormForeground();
    ~StormForeground() override = default;

    void tick(double time, double delta) override;

    MeshSkin* mesh() const;
};
