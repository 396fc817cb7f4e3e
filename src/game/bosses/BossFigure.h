#pragma once
// The body of a boss drawn as one figure: a trunk, two bending limbs (the
// second mirrored), two swinging limbs, a part that steps through the frames
// of a picture (an apron or a head) and, for one boss, a wobbling belly. The
// parts are plain members drawn by their boss in its own frame; one phase
// drives the bob, the squash and stretch and the limbs. Not replicated: each
// peer poses its own parts.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"

class Enemy;
class Texture;

class BossFigure {
public:
    // Strip segments of a bending limb with the detail setting on and off.
    static constexpr int LIMB_SEGMENTS_HIGH = 16;
    static constexpr int LIMB_SEGMENTS_LOW = 8;
    // How far the body bobs, and by how much it squashes, at the phase's ends.
    static constexpr float BOB = 16.0f;
    static constexpr float STRETCH = 0.03125f;
    // Phase per second: one breath every two seconds.
    static constexpr float PHASE_RATE = 0.5f;

    Renderable body;
    Renderable bentLimb1;
    Renderable bentLimb2;
    Renderable limb0;
    Renderable limb1;
    // Shows one frame of pFrames; no skin until the first pose.
    Renderable frames;
    Renderable belly;
    Texture* pFrames = nullptr;
    int32_t frameIndex = -1;
    bool bHasBelly = false;
    // The frames are drawn first (under the limbs) rather than last.
    bool bFramesBehind = false;

    BossFigure() = default;
    BossFigure(const BossFigure&) = delete;
    BossFigure& operator=(const BossFigure&) = delete;

    // The parts from the named pictures; the bending limbs copy bentName. No
    // frames part without framesName.
    void build(const wchar_t* bodyName, const wchar_t* limb0Name, const wchar_t* limb1Name, const wchar_t* bentName,
               const wchar_t* framesName);
    // The belly: an 8 x 8 lattice over the picture at rest, centred on it.
    void buildBelly(const wchar_t* name);

    // fmod(phase + PHASE_RATE x delta, 1).
    static float advance(float phase, double delta);
    // The phase went from at most the mark to above it this frame.
    static bool passes(float before, float after, float mark);
    // The limbs' sweep for c = cos(2 pi phase): -pi/4 to 5 pi/16.
    static float limbSweep(float c);
    // Frame of n for a fraction 0..1: min(n - 1, floor(n x fraction)).
    static int32_t frameOf(int32_t count, float fraction);

    // The owner at the navigator's point bobbed by c, turned to the facing,
    // squashed and stretched by 1 + STRETCH x c + extra about bodyScale.
    static void place(Enemy& owner, float c, float extraStretch, float bodyScale);
    // Bend angles of the two bending limbs and turns of the two swinging ones.
    void pose(float bend1, float bend2, float turn0, float turn1);
    // The frame shown; the skin changes only when the frame does.
    void showFrame(int32_t index);
    int32_t frameCount() const;
    // Restores the belly's rest shape and waves it for the time.
    void wobbleBelly(double time);
    // Every part takes the owner's world matrix and recomputes.
    void follow(const Matrix& world);
    // In the figure's order: [frames], limbs, body, [belly], [frames].
    void render();

    // Presentation of a hit: unless the wall clock is within 0.1 s of the
    // last burst, 0 to 2 feathers (0 to 1 at low detail) fly off the hit
    // point away from the centre.
    static void featherBurst(const Vector& hit, const Vector& centre, double* lastTime);
    // Presentation of a death: twenty feathers in every direction (high
    // detail only), a ring of the picture and flashes of "flareBig:0".
    static void deathFeathers(const Vector& at, float bodyScale);
    static void deathRing(const wchar_t* picture, const Vector& at, float radius, double innerLag, int tiling,
                          uint32_t colour);
    static void deathFlash(const Vector& at, float startScale, uint32_t colour);
    // A ring that shrinks from the radius to nothing at the rate, eased.
    static void warningRing(const Vector& at, float radius, double innerLag, double rate, uint32_t colour);
};
