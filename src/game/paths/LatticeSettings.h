#pragma once
// The settings of a formation lattice, shared by the in-game grid and the
// level editor's grid, which publishes them for the in-game grid to read:
// its size, rectangle or ring, knot headings, and the deformations laid
// over it (travelling wave, ripple, off-centre thickness, bulge, alignment
// along a path).
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "game/paths/MeshSkin.h"

struct LatticeSettings {
    int32_t knotsX = 0;
    int32_t knotsY = 0;
    float gridWidth = 100.0f;
    float gridHeight = 100.0f;
    // Knot headings run along a column instead of a row; reversed.
    bool bColumnMajorHeadings = false;
    bool bInvertHeadings = false;
    bool bRadialGrid = false;
    float radialGridRadiusInner = 10.0f;
    float radialGridRadiusOuter = 100.0f;
    bool postEffectWaveLocal_bEnable = false;
    double postEffectWaveLocal_timeFactor = 1.0;
    // Radians; the in-game grid keeps it in 0..2 pi.
    float postEffectWaveLocal_phase = 0.0f;
    float postEffectWaveLocal_amplitude = 10.0f;
    float postEffectWaveLocal_cycles1 = TWO_PI;
    float postEffectWaveLocal_cycles2 = TWO_PI;
    MeshSkin::Pair postEffectWaveLocal_intensityTL{1.0f, 1.0f};
    MeshSkin::Pair postEffectWaveLocal_intensityTR{1.0f, 1.0f};
    MeshSkin::Pair postEffectWaveLocal_intensityBL{1.0f, 1.0f};
    MeshSkin::Pair postEffectWaveLocal_intensityBR{1.0f, 1.0f};
    bool postEffectRippleLocal_bEnable = false;
    double postEffectRippleLocal_timeFactor = 1.0;
    // The editor holds z but does not publish it.
    Vector postEffectRippleLocal_center;
    float postEffectRippleLocal_phase = 0.0f;
    float postEffectRippleLocal_amplitude = 10.0f;
    float postEffectRippleLocal_waveLength = 100.0f;
    // 0 or below: no fading.
    float postEffectRippleLocal_decayDistance = -1.0f;
    bool postEffectRippleLocal_bPositiveOnly = true;
    bool thicknessOffCenter_bEnable = false;
    float thicknessOffCenter_factor = 0.0f;
    bool thicknessBulge_bEnable = false;
    float thicknessBulge_leftValue = 1.0f;
    float thicknessBulge_rightValue = 1.0f;
    float thicknessBulge_sineAmplitude = 0.1f;
    // Which fraction of the lattice sits at the grid's position along a path.
    float deformBezierAlignment = 0.5f;

    // The lattice at its size with unit thickness scales, then the thickness
    // profiles. The knots must be 2 x 2 or more.
    void startLayout(MeshSkin& m) const;
    // Without a path to follow: a ring, or a rectangle centred on the origin.
    void layOutInPlace(MeshSkin& m) const;
};
