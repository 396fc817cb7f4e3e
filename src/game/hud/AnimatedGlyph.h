#pragma once
// One glyph picture of a TextDisplay: it flies into its place from the
// centre of its line, rests, and flies out stretched before it deletes itself.
#include "engine/gfx/Renderable.h"

class Skin;

class AnimatedGlyph : public Renderable {
public:
    // x of the centre of the glyph's line.
    float lineCentreX = 0.0f;
    // x relative to the line, -1 (left end) to 1 (right end).
    float relativeX = 0.0f;
    float targetPosition[2] = {0.0f, 0.0f};
    // Depth while resting and flying out.
    float targetZ = 0.0f;
    // Seconds after creation before the fly-in.
    double delay = 0.0;
    // The glyph ends at endTime + delay.
    double endTime = 0.0;

    AnimatedGlyph(Skin* skin, float x, float y, float z);

    void tick(double time, double delta) override;
};
