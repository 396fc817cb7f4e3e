#pragma once
// The level editor's formation grid: the lattice settings (size, rectangle
// or ring, knot headings) and its deformations (travelling wave, ripple,
// off-centre thickness, bulge, alignment along a path). It shows its own
// preview lattice while editing and spawns an in-game HelperGrid, which
// reads these settings from this object on every peer. As an editor enemy
// it may carry a navigation program that moves the whole lattice.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "game/level/EditorEnemy.h"
#include "game/paths/MeshSkin.h"

class EditorHelperGrid : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    int32_t knotsX = 4;
    int32_t knotsY = 4;
    float gridWidth = 100.0f;
    float gridHeight = 100.0f;
    bool bColumnMajorHeadings = false;
    bool bInvertHeadings = false;
    bool bRadialGrid = false;
    float radialGridRadiusInner = 10.0f;
    float radialGridRadiusOuter = 100.0f;
    bool postEffectWaveLocal_bEnable = false;
    double postEffectWaveLocal_timeFactor = 1.0;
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
    // z is held but not published.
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
    float deformBezierAlignment = 0.5f;
    // Spawn indices per in-game grid; below 1 acts as 1.
    int32_t spawnSequenceDivider = 1;

    // The preview lattice, owned; the running phases of its wave and ripple.
    std::unique_ptr<MeshSkin> preview;
    float previewWavePhase = 0.0f;
    float previewRipplePhase = 0.0f;

    // editorSkin "editor_icons:9"; the preview lattice, not yet laid out.
    EditorHelperGrid();
    ~EditorHelperGrid() override;

    // The running phases from the start phases; while the editor animates
    // the preview, advanced by the absolute time and the lattice rebuilt.
    void tick(double time, double delta) override;
    // EditorEnemy's drawing; while editing (or with the debug bit of editor
    // aids) the lattice's lines, fading out towards each neighbour, and knots.
    void render() override;
    // EditorObject's step, then the preview rebuild.
    void netPostReplicate() override;
    // After EditorEnemy's: "spawnSequenceDivider", then the settings in field order.
    void addPropertiesTo(PropertyContainer* container) override;
    // EditorObject's hook, then the preview rebuild.
    void onEdited() override;
    // The running game's wave-helper layer.
    OqaBase* getSpawnedObjectList() override;
    // A HelperGrid made in the creation order that takes this grid's
    // settings on every peer, recorded at index / divider.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
    // More than the largest grid's knots either way makes the level
    // malformed; a divider below 1 is taken as 1 (logged).
    std::wstring checkLoaded() override;

    // Knots below 2 raised to 2 (kept), then the lattice laid out anew.
    void rebuildPreview();
    // The world position of a preview knot, column and row clamped into the
    // lattice. A heading is not offered: asking for one is fatal "Unimplemented".
    Vector evaluateKnot(int32_t column, int32_t row, float* heading);
    // The divider as it acts.
    int32_t effectiveDivider() const { return spawnSequenceDivider < 1 ? 1 : spawnSequenceDivider; }

private:
    // The preview knot's world position; the indices are in range.
    Vector knotInWorld(int32_t column, int32_t row);
};
