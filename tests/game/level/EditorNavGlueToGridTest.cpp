// The glue-to-grid command: the knot each spawn index takes by the
// command's pattern, the grid entry it reads, the reversed index it hands
// on to the rest of the spawn, and the editor's arrow key.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "EnemySpawnRig.h"
#include "engine/core/KeyCodes.h"
#include "game/enemies/Chick.h"
#include "game/enemies/HelperGrid.h"
#include "game/level/EditorEnemyChick.h"
#include "game/level/EditorHelperGrid.h"
#include "game/level/EditorNavGlueToGrid.h"
#include "game/level/EditorNavStatic.h"
#include "game/level/EditorNavigator.h"
#include "game/navigation/NavGlueToGrid.h"
#include "support/EditorKeys.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"

namespace {

using GlueKnots = std::vector<std::pair<int32_t, int32_t>>;

// The knots of indices 0 .. count - 1, and the indices the walk left.
GlueKnots glueKnotsOf(const EditorNavGlueToGrid& command, int32_t count, std::vector<int32_t>* after = nullptr) {
    GlueKnots knots;
    for (int32_t s = 0; s < count; ++s) {
        // The command may rewrite the index through the pointer, so it gets a copy; the loop
        // counter stays intact and the changed value can be collected in after.
        int32_t index = s;
        const EditorNavGlueToGrid::Knot k = command.knotForIndex(&index);
        knots.emplace_back(k.x, k.y);
        if (after) after->push_back(index);
    }
    return knots;
}

}  // namespace

// The 4 x 3 grid has 12 knots. The cases with 14 entries therefore also cover indices 12 and 13,
// which lie past the last knot and show how each pattern goes on from there.
TEST(EditorNavGlueToGrid, KnotsOfTheSpawnIndicesFollowTheirPattern) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorHelperGrid grid;
    grid.knotsX = 4;
    grid.knotsY = 3;
    struct Case {
        const char* name;
        int32_t pattern = 0;
        bool bPairs = false;
        bool bReverse = false;
        // The first knot and the step: along the rows from the top left by default.
        int32_t firstX = 0, firstY = 0, dx = 1, dy = 0;
        // Its length also sets how many indices are walked, so adding a knot extends the case.
        GlueKnots want;
    };
    // Wrapping puts index 5 at column 1 of row 1, and index 12 is back at {0, 0}. Bouncing turns
    // round at each edge, so index 4 is {3, 1}. Mirrored pairs advance one knot every two indices,
    // the odd one taking the point opposite through the middle, {3 - x, 2 - y}: index 2 is {1, 0}
    // and index 3 is {2, 2}. Reversed, index 0 takes the knot of 11, {3, 2}, while 12 and 13 would
    // become negative and take the first knot.
    const Case cases[] = {
        {.name = "wrap", .pattern = 0,
         .want = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1},
                  {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 0}, {1, 0}}},
        {.name = "bounce", .pattern = 1,
         .want = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1},
                  {0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 0}, {2, 0}}},
        {.name = "spiral", .pattern = 2,
         .want = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2},
                  {1, 2}, {0, 2}, {0, 1}, {1, 1}, {2, 1}, {2, 0}, {2, 1}}},
        {.name = "wrap in mirrored pairs", .pattern = 0, .bPairs = true,
         .want = {{0, 0}, {3, 2}, {1, 0}, {2, 2}, {2, 0}, {1, 2}, {3, 0},
                  {0, 2}, {0, 1}, {3, 1}, {1, 1}, {2, 1}, {2, 1}, {1, 1}}},
        {.name = "wrap reversed", .pattern = 0, .bReverse = true,
         .want = {{3, 2}, {2, 2}, {1, 2}, {0, 2}, {3, 1}, {2, 1}, {1, 1},
                  {0, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {.name = "down the columns, wrapping", .pattern = 0, .firstX = 0, .firstY = 0, .dx = 0, .dy = 1,
         .want = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}},
        {.name = "down the columns, bouncing", .pattern = 1, .firstX = 0, .firstY = 0, .dx = 0, .dy = 1,
         .want = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}, {1, 0}, {2, 0}}},
        {.name = "up the columns from the bottom", .pattern = 0, .firstX = 0, .firstY = 2, .dx = 0, .dy = -1,
         .want = {{0, 2}, {0, 1}, {0, 0}, {1, 2}, {1, 1}, {1, 0}}},
        {.name = "from the middle: the bottom row is dropped", .pattern = 0, .firstX = 1, .firstY = 1, .dx = 1, .dy = 0,
         .want = {{1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new command for each case keeps settings from carrying over; the grid is shared
        // because no case changes it.
        EditorNavGlueToGrid command;
        command.pGrid.set(&grid);
        command.spawnPattern = c.pattern;
        command.bSpawnOppositePairs = c.bPairs;
        command.bSpawnInReverse = c.bReverse;
        command.initialSpawnKnotX = c.firstX;
        command.initialSpawnKnotY = c.firstY;
        command.initialSpawnDX = c.dx;
        command.initialSpawnDY = c.dy;
        std::vector<int32_t> after;
        // Knots and handed-on indices come from the same walk. With 14 entries the reversed index
        // runs from 11 down to -2, so it is not clamped at 0 even though the knot is.
        EXPECT_EQ(glueKnotsOf(command, static_cast<int32_t>(c.want.size()), &after), c.want);
        // Reversing hands on 11 - s; otherwise the index stays.
        for (int32_t s = 0; s < static_cast<int32_t>(after.size()); ++s) EXPECT_EQ(after[s], c.bReverse ? 11 - s : s);
    }
}

TEST(EditorNavGlueToGrid, APatternOutsideTheThreeKnowsNoEdgeButStillChangesRows) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorHelperGrid grid;
    grid.knotsX = 4;
    grid.knotsY = 3;
    EditorNavGlueToGrid command;
    command.pGrid.set(&grid);
    command.spawnPattern = 7;
    // Without an edge the column keeps growing past the grid's four, up to 6. The row still moves
    // on once the column has passed 3, one row per index, and wraps at three rows: 1, 2, then 0
    // again.
    EXPECT_EQ(glueKnotsOf(command, 7), (GlueKnots{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 2}, {6, 0}}));
}

namespace {

// The tests use these UIDs to find the editor objects on each role. The four command UIDs are
// listed in the order of the navigator's slots.
enum : int32_t {
    GLUE_GRID = 500,
    GLUE_CHICK = 501,
    GLUE_NAVIGATOR = 502,
    GLUE_FIRST = 503,
    GLUE_AFTER_FIRST = 504,
    GLUE_SECOND = 505,
    GLUE_AFTER_SECOND = 506,
};

// A 4 x 3 grid and a chick whose program holds a reversing glue command, a
// static one, then (with bTwice) a second reversing glue command and a
// second static one.
struct GlueProgramLevel {
    // Applies to both glue commands when bTwice is set, so the second one reverses what the first
    // handed on.
    bool bReverse = true;
    bool bTwice = false;
    int32_t divider = 999;

    // The rig calls this on the level it is building. The grid is added before the commands
    // because each glue command is linked to it as it is made.
    void operator()(EnemyLevel& l) const {
        auto* grid = l.add<EditorHelperGrid>(GLUE_GRID, Vector(100.0f, 0.0f, 0.0f));
        grid->knotsX = 4;
        grid->knotsY = 3;
        auto* chick = l.add<EditorEnemyChick>(GLUE_CHICK);
        auto* navigator = l.add<EditorNavigator>(GLUE_NAVIGATOR);
        chick->pNavigator.set(navigator);
        const int32_t uids[4] = {GLUE_FIRST, GLUE_AFTER_FIRST, GLUE_SECOND, GLUE_AFTER_SECOND};
        // Even slots take a glue command and odd slots a static one. Without bTwice the loop ends
        // after slot 1, so the level has no objects with the last two UIDs and a search for them
        // gives -1.
        for (int i = 0; i < (bTwice ? 4 : 2); ++i) {
            EditorNavCommand* command = nullptr;
            if (i % 2 == 0) {
                auto* glue = l.add<EditorNavGlueToGrid>(uids[i]);
                glue->pGrid.set(grid);
                glue->bSpawnInReverse = bReverse;
                glue->gridSpawnSequenceDivider = divider;
                command = glue;
            } else {
                command = l.add<EditorNavStatic>(uids[i]);
            }
            navigator->pCommand[i].set(command);
        }
    }
};

// The spawn index each editor command recorded its command under on the
// role, -1 when none.
int32_t glueRecordedIndex(EnemySpawnRig& rig, NetRole* role, int32_t uid) {
    // With no editor object the loop does not run and the result is -1. Otherwise the lowest index
    // with an object is returned, which identifies the spawn as long as each command has been
    // spawned once.
    A99Object* editor = rig.editorOn<A99Object>(role, uid);
    for (int32_t i = 0; editor && i < static_cast<int32_t>(editor->spawnedObjects.getChildCount()); ++i)
        if (editor->runtime_getSpawnedObject(i)) return i;
    return -1;
}

}  // namespace

// Index 2 on 12 knots becomes 11 - 2 = 9, and the static command behind the glue command is
// recorded under 9 too. A second reversing command turns 9 into 11 - 9 = 2, so the spawner
// continues with the index it began with. Index 12 becomes -1, under which the static command is
// not recorded.
TEST(EditorNavGlueToGrid, AReversingCommandHandsTheReversedIndexOnAndASecondOneRestoresIt) {
    struct Case {
        const char* name;
        bool bTwice;
        int32_t index;
        // Recorded under: first glue, the static after it, second glue, the
        // static after that; the index the spawner goes on with.
        int32_t want[4];
        int32_t wantAfter;
    };
    const Case cases[] = {
        {"once", false, 2, {9, 9, -1, -1}, 9},
        {"twice", true, 2, {9, 9, 2, 2}, 2},
        // Past the range's knots: the first knot at grid entry 0, recorded at 0.
        {"index 12", false, 12, {0, -1, -1, -1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlueProgramLevel program;
        program.bTwice = c.bTwice;
        EnemySpawnRig rig(program);
        // The grid has to be spawned first, because the glue command looks up the spawned grid
        // while the chick is being spawned.
        rig.spawn(GLUE_GRID, 0);
        EXPECT_EQ(rig.spawn(GLUE_CHICK, c.index), c.wantAfter);
        const int32_t uids[4] = {GLUE_FIRST, GLUE_AFTER_FIRST, GLUE_SECOND, GLUE_AFTER_SECOND};
        for (NetRole* role : rig.roles()) {
            for (int i = 0; i < 4; ++i) EXPECT_EQ(glueRecordedIndex(rig, role, uids[i]), c.want[i]) << i;
            // Looked up under the expected index, which is why want[0] is never -1 in the table.
            auto* glue = dynamic_cast<NavGlueToGrid*>(
                rig.editorOn<A99Object>(role, GLUE_FIRST)->runtime_getSpawnedObject(c.want[0]));
            ASSERT_NE(glue, nullptr);
            // Each role must link to its own spawned grid. The null check that follows keeps two
            // missing grids from counting as equal.
            EXPECT_EQ(glue->pGrid.get(), rig.editorOn<A99Object>(role, GLUE_GRID)->runtime_getSpawnedObject(0));
            EXPECT_NE(glue->pGrid.get(), nullptr);
            // The reversed index 9 falls in column 1 of row 2, since 9 = 2 * 4 + 1; index 12 falls
            // back to the first knot, {0, 0}.
            const int32_t wantX = c.index == 12 ? 0 : 1;
            EXPECT_EQ(glue->knotX, wantX);
            EXPECT_EQ(glue->knotY, c.index == 12 ? 0 : 2);
        }
    }
}

// The grid entry is the spawn index divided by the divider, rounded down: 998 / 999 gives 0, 23 /
// 10 gives 2 and 9 / 10 gives 0.
TEST(EditorNavGlueToGrid, TheDividerPicksTheGridSpawnedForItsShareOfTheSequence) {
    struct Case {
        int32_t divider;
        int32_t index;
        int32_t wantEntry;
    };
    const Case cases[] = {{999, 998, 0}, {10, 23, 2}, {10, 9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        GlueProgramLevel program;
        // Reversing is off so that the index reaches the division, the record and the return value
        // unchanged.
        program.bReverse = false;
        program.divider = c.divider;
        EnemySpawnRig rig(program);
        // Three grids fill entries 0 to 2, so choosing the wrong entry yields a different object
        // instead of null.
        for (int32_t i = 0; i < 3; ++i) rig.spawn(GLUE_GRID, i, 0);
        EXPECT_EQ(rig.spawn(GLUE_CHICK, c.index), c.index);
        for (NetRole* role : rig.roles()) {
            A99Object* grid = rig.editorOn<A99Object>(role, GLUE_GRID);
            auto* glue = dynamic_cast<NavGlueToGrid*>(
                rig.editorOn<A99Object>(role, GLUE_FIRST)->runtime_getSpawnedObject(c.index));
            ASSERT_NE(glue, nullptr);
            // Makes sure that the expected grid exists, so the comparison below cannot succeed
            // with null on both sides.
            ASSERT_NE(grid->runtime_getSpawnedObject(c.wantEntry), nullptr);
            EXPECT_EQ(glue->pGrid.get(), grid->runtime_getSpawnedObject(c.wantEntry));
        }
    }
}

TEST(EditorNavGlueToGrid, AGridNotYetSpawnedLeavesTheCommandWithoutOneAndTheServerRemovesTheEnemy) {
    GlueProgramLevel program;
    program.bReverse = false;
    EnemySpawnRig rig(program);
    // The server's spawn alone first: its command holds no grid.
    rig.spawn(GLUE_CHICK, 0, 0);
    auto* glue =
        dynamic_cast<NavGlueToGrid*>(rig.editorOn<A99Object>(rig.game.server, GLUE_FIRST)->runtime_getSpawnedObject(0));
    ASSERT_NE(glue, nullptr);
    EXPECT_EQ(glue->pGrid.get(), nullptr);
    // The enemy has to exist at this point; otherwise its absence after the frames would prove
    // nothing about removal.
    ASSERT_NE(rig.spawnedOn<Chick>(rig.game.server), nullptr);
    rig.game.frame(4);
    for (NetRole* role : rig.roles()) EXPECT_EQ(rig.spawnedOn<Chick>(role), nullptr);
    EXPECT_TRUE(rig.game.inLockStep(true, false));
}

TEST(EditorNavGlueToGrid, CtrlLOverAGridLinksItAndReplacesTheLink) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditingScope editing;
    EditorKeys keys;
    EditorHelperGrid first;
    EditorHelperGrid second;
    EditorEnemyChick chick;
    // Declared after the grids, so it is destroyed before them and its link never outlives its
    // target.
    EditorNavGlueToGrid command;
    struct Case {
        const char* name;
        OqaBase* under;
        int modifiers;
        bool wantHandled;
        EditorHelperGrid* want;
    };
    // The cases run in order on the same command and build on each other: the second replaces the
    // first link, and the last two expect that second grid because their key presses must change
    // nothing.
    const Case cases[] = {
        {"Ctrl+L over a grid", &first, 2, true, &first},
        {"over another grid: replaced", &second, 2, true, &second},
        {"over a chick: kept", &chick, 2, false, &second},
        {"Shift+L: kept", &first, 1, false, &second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys.press(&command, DIK_L, c.modifiers, c.under), c.wantHandled);
        EXPECT_EQ(command.pGrid.get(), c.want);
    }
}
