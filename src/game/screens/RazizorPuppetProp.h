#pragma once
// A chicken puppet of the story scenes: walks through its frames and back
// once a second while bobbing up to 2 units above its home point. Each
// puppet starts at its own point of the cycle.
#include "engine/gfx/Renderable.h"

class Texture;

class RazizorPuppetProp : public Renderable {
public:
    // Where it was made; the owning scene's.
    Vector startPosition;
    // The point it bobs about; the owning scene may move it.
    Vector homePosition;
    // The owning scene's fly-in rate per second and progress 0..1.
    double flyRate = 1.0;
    float flyProgress = 0.0f;
    // "razizorPuppet".
    Texture* frames = nullptr;
    // 0..1 of the bobbing cycle, drawn from the program-wide generator.
    float phase = 0.0f;

    RazizorPuppetProp(float x, float y, float z);
    ~RazizorPuppetProp() override = default;

    // The cycle, the frame and the bob; no state, no children.
    void tick(double time, double delta) override;
};
