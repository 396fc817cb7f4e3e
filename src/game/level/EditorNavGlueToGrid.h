#pragma once
// Holds an enemy on one knot of a formation grid. The enemies of a spawn
// sequence spread over a range of the grid's knots: from a first knot, a
// step per index, and at the range's edge a wrap, a bounce or a spiral
// inwards; optionally counted from the end or in mirrored pairs. Every peer
// walks the same pattern and so picks the same knot.
#include <cstdint>
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "game/level/EditorNavCommand.h"

class EditorHelperGrid;

class EditorNavGlueToGrid : public EditorNavCommand {
    OQA_DECLARE_CLASS();

public:
    enum SpawnPattern { PATTERN_WRAP = 0, PATTERN_BOUNCE = 1, PATTERN_SPIRAL = 2, NUM_PATTERNS = 3 };

    struct Knot {
        int32_t x = 0;
        int32_t y = 0;
    };

    // Required for a spawn.
    ObjectRef<EditorHelperGrid> pGrid{this};
    // The knot in the grid's own frame rather than in the world.
    bool bUseLocalCoordinates = false;
    // Spawn indices per in-game grid; below 1 acts as 1.
    int32_t gridSpawnSequenceDivider = 999;
    // The range to fill; right and bottom below 0 mean the grid's last column and row.
    int32_t left = 0;
    int32_t top = 0;
    int32_t bottom = -1;
    int32_t right = -1;
    // Knot of index 0 and the step from one index to the next.
    int32_t initialSpawnKnotX = 0;
    int32_t initialSpawnKnotY = 0;
    int32_t initialSpawnDX = 1;
    int32_t initialSpawnDY = 0;
    bool bSpawnInReverse = false;
    bool bSpawnOppositePairs = false;
    int32_t spawnPattern = PATTERN_WRAP;

    // editorSkin "editor_icons:12".
    EditorNavGlueToGrid();
    // Lets go of the grid.
    ~EditorNavGlueToGrid() override;

    // While editing, after EditorNavCommand's drawing: an arrow to the grid.
    void render() override;
    // While editing, Ctrl+L over a grid links it (replacing the old link).
    bool handleEvent(Event* event) override;
    // After EditorNavCommand's: "pGrid", "bUseLocalCoordinates",
    // "gridSpawnSequenceDivider", "initialSpawnKnotRange" (left, top, right,
    // bottom), "initialSpawnKnotX", "initialSpawnKnotY", "initialSpawnDX",
    // "initialSpawnDY", "bSpawnInReverse", "bSpawnOppositePairs", "spawnPattern".
    void addPropertiesTo(PropertyContainer* container) override;
    // A NavGlueToGrid bound to the knot of the index and to the grid that
    // pGrid spawned for index / divider (none when it spawned none: the
    // server then removes the enemy), recorded under the index. Reversing
    // replaces the caller's index. Fatal "pGrid!=NULL" without a grid.
    OqaBase* spawnInGameNavCommandPartial(int32_t* spawnIndex) override;
    // A range past the largest grid makes the level malformed; a divider
    // below 1 is taken as 1 (logged).
    std::wstring checkLoaded() override;
    // A level to be played needs the grid.
    std::wstring checkSettingsForPlay() override;

    // The knot of the spawn index, walked from the first knot; with
    // bSpawnInReverse the index is replaced by the reversed one first. Needs pGrid.
    Knot knotForIndex(int32_t* spawnIndex) const;
    // The divider as it acts.
    int32_t effectiveDivider() const { return gridSpawnSequenceDivider < 1 ? 1 : gridSpawnSequenceDivider; }
};
