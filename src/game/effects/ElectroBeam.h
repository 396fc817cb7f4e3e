#pragma once
// The thunder enemy's strike along its path, one second long: a lattice of
// uneven thickness laid over the path, shaken by a wave every frame and fading
// out quadratically.
#include "engine/gfx/Renderable.h"

class BezierPath;
class MeshSkin;

class ElectroBeam : public Renderable {
public:
    explicit ElectroBeam(const BezierPath& path);
    ~ElectroBeam() override = default;

    void tick(double time, double delta) override;

    MeshSkin* mesh() const;
};
