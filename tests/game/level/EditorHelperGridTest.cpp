/*
 * Exercises the level editor's grid object on its own, where it lays out a preview lattice, and in
 * a server and client game, where in-game grids are spawned from it. The standalone tests set
 * fields, have the grid take them over through onEdited or netPostReplicate, and then read the
 * preview's counts, knots or phases. The networked tests fill the level in a callback, spawn by
 * editor UID and follow each role's own editor object to the HelperGrid recorded there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EnemySpawnRig.h"
#include "game/controller/GameController.h"
#include "game/editor/ContextEditor.h"
#include "game/enemies/HelperGrid.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorHelperGrid.h"
#include "game/level/EditorLevel.h"
#include "support/ExpectFatal.h"
#include "support/ExpectVector.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"

TEST(EditorHelperGrid, FoundByEditorUidAmongActiveObjects) {
    LoggedEngine logged;
    OqaBase miscList;
    EditorBezierPath* path = new EditorBezierPath();
    EditorHelperGrid* inactive = new EditorHelperGrid();
    EditorHelperGrid* grid = new EditorHelperGrid();
    EditorHelperGrid* other = new EditorHelperGrid();
    inactive->editorObjectUID = 5;
    // Shares UID 5 with the active grid and is appended ahead of it, so a lookup that took the
    // first match by UID alone would return this one.
    inactive->bInactive = true;
    grid->editorObjectUID = 5;
    other->editorObjectUID = 6;
    miscList.appendChild(path);
    miscList.appendChild(inactive);
    miscList.appendChild(grid);
    miscList.appendChild(other);
    EXPECT_EQ(EditorLevel::findObjectByUID(&miscList, 5), grid);
    EXPECT_EQ(EditorLevel::findObjectByUID(&miscList, 6), other);
    // UID -1 and a null list both give null instead of failing.
    EXPECT_EQ(EditorLevel::findObjectByUID(&miscList, -1), nullptr);
    EXPECT_EQ(EditorLevel::findObjectByUID(nullptr, 5), nullptr);
    EXPECT_EQ(grid->getRuntimeClass()->classID, 0x5892d74du);
    EXPECT_EQ(path->getRuntimeClass()->classID, 0x111a1415u);
}

namespace {

enum : int32_t { GRID_DEFAULTS = 700, GRID_FEW = 701, GRID_RING = 702, GRID_SHARED = 703 };

// Looks the grid up through the role's own editor object. Entry counts shares of the spawn
// sequence, not single spawns. The result is null when the role has no such editor object or the
// entry holds no HelperGrid, so callers check it before use.
HelperGrid* gridSpawnedOn(EnemySpawnRig& rig, NetRole* role, int32_t uid, int32_t entry = 0) {
    A99Object* editor = rig.editorOn<A99Object>(role, uid);
    return editor ? dynamic_cast<HelperGrid*>(editor->runtime_getSpawnedObject(entry)) : nullptr;
}

}  // namespace

TEST(EditorHelperGrid, KnotCountsBelowTwoBecomeTwoAfterReplicationAndEdits) {
    LoggedEngine logged;
    LevelPictures pictures;
    struct Case {
        int32_t x, y;
        bool bEdit;
    };
    // Each axis is raised on its own: -5 by 3 becomes 2 by 3, while 2 by 7 stays as it is.
    const Case cases[] = {{1, 0, false}, {0, 1, true}, {-5, 3, false}, {2, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << (c.bEdit ? " edited" : " replicated"));
        EditorHelperGrid grid;
        grid.knotsX = c.x;
        grid.knotsY = c.y;
        // Only one of the two calls runs per case, so each has to raise the counts without help
        // from the other.
        if (c.bEdit)
            grid.onEdited();
        else
            grid.netPostReplicate();
        EXPECT_EQ(grid.knotsX, std::max(c.x, 2));
        EXPECT_EQ(grid.knotsY, std::max(c.y, 2));
        // The preview keeps its own counts, which must be the raised ones and not those first set.
        EXPECT_EQ(grid.preview->_knotsX, std::max(c.x, 2));
        EXPECT_EQ(grid.preview->_knotsY, std::max(c.y, 2));
    }
}

TEST(EditorHelperGrid, TheInGameGridTakesTheEditorSettingsOnEveryPeer) {
    EnemySpawnRig rig([](EnemyLevel& l) {
        l.add<EditorHelperGrid>(GRID_DEFAULTS);
        auto* few = l.add<EditorHelperGrid>(GRID_FEW);
        few->knotsX = 1;
        few->knotsY = 0;
        auto* ring = l.add<EditorHelperGrid>(GRID_RING);
        ring->bRadialGrid = true;
    });
    for (int32_t uid : {GRID_DEFAULTS, GRID_FEW, GRID_RING}) rig.spawn(uid, 0, 0);
    rig.game.frame(2);
    struct Case {
        int32_t uid;
        int32_t wantX, wantY;
        bool bRing;
    };
    // The grid set to 1 by 0 knots is expected as 2 by 2, both in the editor object and in the
    // grid spawned from it.
    const Case cases[] = {{GRID_DEFAULTS, 4, 4, false}, {GRID_FEW, 2, 2, false}, {GRID_RING, 4, 4, true}};
    for (NetRole* role : rig.roles())
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (role == rig.game.server ? "server " : "client ") << c.uid);
            EXPECT_EQ(rig.editorOn<EditorHelperGrid>(role, c.uid)->knotsX, c.wantX);
            HelperGrid* grid = gridSpawnedOn(rig, role, c.uid);
            ASSERT_NE(grid, nullptr);
            // In the wave helpers' layer.
            EXPECT_EQ(grid->parent, GameRig::controllerOf(role)->getLayer(LAYER_WAVE_HELPERS));
            EXPECT_EQ(grid->knotsX, c.wantX);
            EXPECT_EQ(grid->knotsY, c.wantY);
            EXPECT_EQ(grid->gridWidth, 100.0f);
            EXPECT_EQ(grid->gridHeight, 100.0f);
            EXPECT_FALSE(grid->bColumnMajorHeadings);
            EXPECT_FALSE(grid->bInvertHeadings);
            EXPECT_EQ(grid->deformBezierAlignment, 0.5f);
            EXPECT_TRUE(grid->bBuilt);
            // Only the ring's own call beyond those: every other setting's
            // call switches its effect on.
            EXPECT_EQ(grid->bRadialGrid, c.bRing);
            // The radii are expected on the two plain grids as well; bRadialGrid alone tells the
            // ring apart.
            EXPECT_EQ(grid->radialGridRadiusInner, 10.0f);
            EXPECT_EQ(grid->radialGridRadiusOuter, 100.0f);
            EXPECT_FALSE(grid->postEffectWaveLocal_bEnable);
            EXPECT_FALSE(grid->postEffectRippleLocal_bEnable);
            EXPECT_FALSE(grid->thicknessOffCenter_bEnable);
            EXPECT_FALSE(grid->thicknessBulge_bEnable);
        }
    EXPECT_TRUE(rig.game.inLockStep(true, false));
}

TEST(EditorHelperGrid, TheRingPreviewLaysItsRowsBetweenTheTwoRadii) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorHelperGrid grid;
    grid.bRadialGrid = true;
    grid.onEdited();
    // Around the grid's position, (0, 0).
    const Vector centre;
    std::vector<float> radii;
    for (int32_t r = 0; r < 4; ++r) {
        const Vector k = grid.evaluateKnot(1, r, nullptr);
        // Rounded so that float error in the circular layout cannot upset the exact comparison
        // below.
        radii.push_back(std::round(std::hypot(k.x - centre.x, k.y - centre.y)));
    }
    // Row 0 lies on the outer radius and the last row on the inner one. Four rows make three steps
    // of (100 - 10) / 3 = 30.
    EXPECT_EQ(radii, (std::vector<float>{100.0f, 70.0f, 40.0f, 10.0f}));
}

TEST(EditorHelperGrid, EachShareOfTheSequenceKeepsTheLastGridSpawnedForIt) {
    // With a divider of 3, sequence numbers 0 to 2 fall to entry 0 and 3 to 5 to entry 1.
    EnemySpawnRig rig([](EnemyLevel& l) { l.add<EditorHelperGrid>(GRID_SHARED)->spawnSequenceDivider = 3; });
    std::vector<HelperGrid*> made;
    for (int32_t s = 0; s < 6; ++s) {
        rig.spawn(GRID_SHARED, s);
        // Taken straight after its spawn, so that made[s] is the grid of sequence number s.
        made.push_back(rig.spawnedOn<HelperGrid>(rig.game.server));
    }
    // A later grid of the same share replaces the earlier one in the record: 2 is the last of the
    // first share and 5 the last of the second. Six spawns therefore leave two children.
    EXPECT_EQ(gridSpawnedOn(rig, rig.game.server, GRID_SHARED, 0), made[2]);
    EXPECT_EQ(gridSpawnedOn(rig, rig.game.server, GRID_SHARED, 1), made[5]);
    EXPECT_EQ(rig.editorOn<A99Object>(rig.game.server, GRID_SHARED)->spawnedObjects.getChildCount(), 2);
    // The client's record holds the twins.
    EXPECT_EQ(gridSpawnedOn(rig, rig.game.client, GRID_SHARED, 1)->objectUID, made[5]->objectUID);
}

TEST(EditorHelperGrid, AKnotOfThePreviewIsClampedIntoTheLattice) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorHelperGrid grid;
    // Away from the origin, so that knots given relative to the grid would not pass.
    grid.position = Vector(200.0f, 50.0f, 0.0f);
    grid.updateVisuals();
    grid.onEdited();
    struct Case {
        int32_t column, row;
        Vector want;
    };
    // Row 0 along the top; the lattice centred on the grid's position.
    const Case cases[] = {{-1, 99, {150.0f, 0.0f, 0.0f}},
                          {0, 3, {150.0f, 0.0f, 0.0f}},
                          {3, 0, {250.0f, 100.0f, 0.0f}},
                          {99, -7, {250.0f, 100.0f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.row);
        // The default 4 by 4 knots over 100 by 100 run from x 150 to 250 and from y 100 down to 0.
        // Column -1, row 99 is thus taken as column 0, row 3, at (150, 0).
        expectNear(grid.evaluateKnot(c.column, c.row, nullptr), c.want, 0.001f);
    }
}

TEST(EditorHelperGridDeathTest, AskingAKnotsHeadingIsUnimplemented) {
    // This style runs the test binary anew for the dying statement instead of only forking, which
    // matters once the process has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LoggedEngine logged;
    LevelPictures pictures;
    EditorHelperGrid grid;
    float heading = 0.0f;
    // The non-null heading pointer is what makes this call fatal; the other tests here pass null.
    EXPECT_FATAL(grid.evaluateKnot(0, 0, &heading), "Unimplemented");
}

TEST(EditorHelperGrid, AnAnimatedPreviewTakesItsPhasesFromTheAbsoluteTime) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditingScope editing;
    EditorHelperGrid grid;
    grid.postEffectWaveLocal_bEnable = true;
    grid.postEffectWaveLocal_phase = 0.5f;
    grid.postEffectWaveLocal_timeFactor = 2.0;
    grid.postEffectRippleLocal_bEnable = true;
    grid.postEffectRippleLocal_phase = 0.25f;
    grid.postEffectRippleLocal_timeFactor = -1.0;
    grid.onEdited();
    EXPECT_FALSE(editing.editor()->isPreviewAnimated());
    struct Case {
        const char* name;
        bool bAnimated;
        bool bEditing;
        double time, delta;
        float wantWave, wantRipple;
    };
    // An animated phase is the start phase plus time times factor: at time 3 the wave has 0.5 + 3
    // * 2 = 6.5 and the ripple 0.25 - 3 = -2.75. In the third case, adding the delta of 0.5 to the
    // previous wave phase would give 7.5, not 8.5. These values are exact in binary, so they can
    // be compared with EXPECT_EQ.
    const Case cases[] = {
        {"switched off: the start phases", false, true, 3.0, 0.02, 0.5f, 0.25f},
        {"switched on", true, true, 3.0, 0.02, 6.5f, -2.75f},
        {"the time, not the frame's delta", true, true, 4.0, 0.5, 8.5f, -3.75f},
        {"no editor: the start phases", true, false, 5.0, 0.02, 0.5f, 0.25f},
    };
    // The lattice as onEdited laid it out, the baseline for the first case.
    Vector lastKnot = grid.evaluateKnot(1, 1, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editing.editor()->setPreviewAnimation(c.bAnimated);
        EditorLevel* edited = EditorLevel::theLevel;
        // Without a current level the tick finds no editor, even though the animation is still
        // switched on. The pointer is put back right after the tick, before the next case uses the
        // editor again.
        if (!c.bEditing) EditorLevel::theLevel = nullptr;
        grid.tick(c.time, c.delta);
        EditorLevel::theLevel = edited;
        EXPECT_EQ(grid.previewWavePhase, c.wantWave);
        EXPECT_EQ(grid.previewRipplePhase, c.wantRipple);
        // An animated step lays the lattice out anew.
        const Vector knot = grid.evaluateKnot(1, 1, nullptr);
        // In the last case the phases return to their start values but the lattice is not laid out
        // again, so the knot stays where the third case left it. The phase fields alone do not
        // tell which lattice is in place.
        EXPECT_EQ(knot.x != lastKnot.x || knot.y != lastKnot.y, c.bAnimated && c.bEditing);
        lastKnot = knot;
    }
}
