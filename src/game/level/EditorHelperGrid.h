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
#include "game/enemies/HelperGridSource.h"
#include "game/level/EditorEnemy.h"
#include "game/paths/LatticeSettings.h"
#include "game/paths/MeshSkin.h"

class EditorHelperGrid : public EditorEnemy, public LatticeSettings, public HelperGridSource {
    OQA_DECLARE_CLASS();

public:
    // Spawn indices per in-game grid; below 1 acts as 1.
    int32_t spawnSequenceDivider = 1;

    // The preview lattice, owned; the running phases of its wave and ripple.
    std::unique_ptr<MeshSkin> preview;
    float previewWavePhase = 0.0f;
    float previewRipplePhase = 0.0f;

    // editorSkin "editor_icons:9", 4 x 4 knots; the preview lattice, not yet
    // laid out.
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
    const LatticeSettings& helperGridSettings() const override { return *this; }

private:
    // The preview knot's world position; the indices are in range.
    Vector knotInWorld(int32_t column, int32_t row);
};
