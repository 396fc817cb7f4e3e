#pragma once
// The screen stack's fade to black over every screen: concentric black rings
// round the object's position, each band 1.5 times wider than the one inside
// it, close over the picture as the coverage goes from 0 to 1 and open again
// as it goes back. Inner rings start earlier; all reach their full width at
// coverage 1, where the bands tile the screen without gaps. The coverage
// follows its target at 3 units per second, so a full close takes a third of
// a second.
#include "engine/gfx/Renderable.h"
#include "engine/gfx/VertexBuffer.h"

class RingTransition : public Renderable {
public:
    static constexpr float RATE = 3.0f;
    // A ring is a triangle strip of this many segments: two vertices per
    // angle, the first pair again at the end to close it.
    static constexpr int SEGMENTS = 32;
    static constexpr int STRIP_VERTICES = 2 * SEGMENTS + 2;
    // Ring k starts growing above coverage k / 10, so from ring 10 on none
    // ever takes part.
    static constexpr int MAX_RINGS = 10;

    // One ring's radii: the opaque core from inner to outer, the soft edges
    // fading out to innerFade and outerFade.
    struct Band {
        float innerFade = 0.0f;
        float inner = 0.0f;
        float outer = 0.0f;
        float outerFade = 0.0f;
    };

    float coverage = 0.0f;
    float targetCoverage = 0.0f;

    RingTransition();
    ~RingTransition() override = default;

    void tick(double time, double delta) override;
    // Nothing at coverage 0. Otherwise each ring's core, opaque, and at high
    // detail its two soft edges, blended; geometry is built only here.
    void render() override;

    // The rings that take part at the coverage on a screen of the given half
    // diagonal, ring 0 first in bands[0]; returns how many. Rings are laid out
    // while a band starts within the half diagonal.
    static int layOutRings(float coverage, float halfDiagonal, Band (&bands)[MAX_RINGS]);

private:
    VertexBuffer core{STRIP_VERTICES};
    VertexBuffer innerEdge{STRIP_VERTICES};
    VertexBuffer outerEdge{STRIP_VERTICES};
    float cosines[SEGMENTS] = {};
    float sines[SEGMENTS] = {};

    // The strip between two radii, each circle in its own colour.
    void buildStrip(VertexBuffer& strip, float fromRadius, uint32_t fromColor, float toRadius, uint32_t toColor);
};
