// The two squares wave played in the wave harness: fourteen columns of
// chicks released a tenth of a second apart fly to places spreading
// outwards on both sides and build two mirrored blocks, each with an
// astronaut in its hole; every bird wobbles round its slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/controller/GameController.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavLissajous.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Plain pointers into the server's live tree, filled in one pass by findTwoSquares. columns and
// birds grow together, so one index picks a column, its birds and its row in kTwoSquaresColumns.
// Read them before the birds are shot, as they keep nothing alive.
struct TwoSquaresBuilt {
    GroupDelay* releaser = nullptr;
    std::vector<EnemyGroup*> columns;
    // Per column its birds in slot order.
    std::vector<std::vector<Enemy*>> birds;
};

// Expects a single GroupDelay at the top of the enemy layer. With none or several it returns an
// empty result, which the tests catch by asserting on the releaser or on fourteen columns. The
// reserve is passed along so that columns not yet released are found too.
TwoSquaresBuilt findTwoSquares(GameController* gc) {
    TwoSquaresBuilt b;
    const std::vector<GroupDelay*> top = WaveTree::childrenOf<GroupDelay>(gc->getLayer(LAYER_ENEMIES));
    if (top.size() != 1) return b;
    b.releaser = top[0];
    for (OqaBase* c : WaveTree::members(b.releaser, b.releaser->pReserve.get())) {
        auto* column = dynamic_cast<EnemyGroup*>(c);
        // A member of another type is passed over and then shows up as a wrong column count.
        if (!column) continue;
        b.columns.push_back(column);
        b.birds.push_back(WaveTree::childrenOf<Enemy>(column));
    }
    return b;
}

// Per column: its place x and its slots top to bottom of the column's own
// frame (C chick, A astronaut, . empty).
struct TwoSquaresColumn {
    float x;
    const char* slots;
};

// Rows stand in release order, left and right in turn from the outside inwards, so even indices
// lie on the left. The places are 640 / 13 = 49.23 units apart from -320 to 320.
const TwoSquaresColumn kTwoSquaresColumns[14] = {
    {-320.0f, "CCCCCCC"},     {320.0f, "CCCCCCC"},     {-270.76923f, "CCCCCCC"}, {270.76923f, "CCCCCCC"},
    {-221.53847f, "CC...CC"}, {221.53847f, "CC...CC"}, {-172.30769f, "CC.A.CC"}, {172.30769f, "CC.A.CC"},
    {-123.07693f, "CC...CC"}, {123.07693f, "CC...CC"}, {-73.846146f, "CCCCCCC"}, {73.846146f, "CCCCCCC"},
    {-24.615387f, "CCCCCCC"}, {24.615387f, "CCCCCCC"},
};

// Slot offsets in the column's frame.
const float kTwoSquaresSlotX[7] = {0, 20, 0, 20, 0, 20, 0};
// Paired by index with the x offsets above: slot 3, the astronaut's, is at (20, 0), off the
// column's own line.
const float kTwoSquaresSlotY[7] = {-120, -80, -40, 0, 40, 80, 120};

}  // namespace

// Reads the whole built tree first and only then shoots the birds, because the pointers in b are
// of no use once the enemies are gone.
TEST(WaveClassic2Squares, BuildsFourteenColumnsOfChicksWithTwoAstronautsAndEndsWhenAllAreShot) {
    WaveHarness wave(110);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x644c948bu);
    EXPECT_FALSE(w->bCleanSweep);
    const TwoSquaresBuilt b = findTwoSquares(wave.serverController());
    ASSERT_NE(b.releaser, nullptr);
    EXPECT_EQ(b.releaser->batchCount, 1);
    EXPECT_FALSE(b.releaser->bForceSpawnIfEmpty);
    // Equal bounds leave no spread in the gap between columns, so the play test below can hold it
    // to a single frame of rounding.
    EXPECT_EQ(b.releaser->separationDelayMin, 0.1);
    EXPECT_EQ(b.releaser->separationDelayMax, 0.1);
    ASSERT_EQ(b.columns.size(), 14u);
    int chicks = 0, astronauts = 0;
    for (size_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(testing::Message() << "column " << i);
        const EnemyGroup* column = b.columns[i];
        EXPECT_EQ(column->getRuntimeClass()->classID, 0x405bf20bu);
        const NavGotoBezier* entry = WaveTree::command<NavGotoBezier>(column->navigator.get());
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->bTimeBased);
        EXPECT_EQ(entry->speed, 0.35f);
        EXPECT_EQ(entry->curveEasing, 6);
        EXPECT_EQ(entry->duration, -1.0);
        ASSERT_EQ(entry->path.getSegmentCount(), 1);
        Vector at, control;
        entry->path.getKnot(0, &at, &control);
        // The columns share one start at (0, 276) and set off downwards; their paths part only
        // through the second knot.
        EXPECT_EQ(at.x, 0.0f);
        EXPECT_EQ(at.y, 276.0f);
        EXPECT_EQ(control.x, 0.0f);
        EXPECT_EQ(control.y, -120.0f);
        entry->path.getKnot(1, &at, &control);
        EXPECT_FLOAT_EQ(at.x, kTwoSquaresColumns[i].x);
        EXPECT_EQ(at.y, 60.0f);
        // Outwards: left for the even columns.
        EXPECT_EQ(control.x, i % 2 == 0 ? -200.0f : 200.0f);
        EXPECT_EQ(control.y, 0.0f);

        const std::string slots = kTwoSquaresColumns[i].slots;
        std::vector<const Enemy*> expectedBirds;
        // next counts birds while j counts slots, and a dot advances j alone. In "CC.A.CC" the
        // astronaut has j = 3 but next = 2.
        size_t next = 0;
        for (size_t j = 0; j < 7; ++j) {
            if (slots[j] == '.') continue;
            SCOPED_TRACE(testing::Message() << "slot " << j);
            ASSERT_LT(next, b.birds[i].size());
            const Enemy* bird = b.birds[i][next++];
            EXPECT_EQ(bird->getRuntimeClass()->classID, slots[j] == 'A' ? 0xa8918f41u : 0x04f73d02u);
            (slots[j] == 'A' ? astronauts : chicks) += 1;
            const Navigator* nav = bird->navigator.get();
            EXPECT_EQ(nav->orientation, 1);
            // The placing step is already the navigator's previous command and the wobble the
            // current one. The step has no formation; the column is attached to the wobble
            // instead.
            const auto* jump = dynamic_cast<const NavStatic*>(nav->previousCommand.get());
            ASSERT_NE(jump, nullptr);
            EXPECT_EQ(jump->pAttachedFormation.get(), nullptr);
            EXPECT_EQ(jump->targetPosition.x, kTwoSquaresSlotX[j]);
            EXPECT_EQ(jump->targetPosition.y, kTwoSquaresSlotY[j]);
            EXPECT_EQ(jump->targetAngle, 0.0f);
            const NavLissajous* wobble = WaveTree::command<NavLissajous>(nav);
            ASSERT_NE(wobble, nullptr);
            EXPECT_EQ(wobble->figureSize, 10.0f);
            EXPECT_EQ(wobble->figureSpeed, 0.25f);
            EXPECT_EQ(wobble->startPhase, 0.0f);
            EXPECT_EQ(wobble->duration, -1.0);
            EXPECT_EQ(wobble->pAttachedFormation.get(), column);
        }
        // Catches a column with more birds than its string names; the ASSERT_LT above catches one
        // with fewer.
        EXPECT_EQ(next, b.birds[i].size());
    }
    // Eight full columns give 56 chicks, four "CC...CC" give 16 and two "CC.A.CC" give 8, together
    // 80. With the two astronauts that makes the 82 kills below.
    EXPECT_EQ(chicks, 80);
    EXPECT_EQ(astronauts, 2);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;

    ASSERT_TRUE(wave.killUntilEnd(600));
    EXPECT_EQ(wave.kills, 82);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
}

// Samples the tree before each step, so frame n means n steps played, then judges release gaps,
// flight times and final places from the recorded frames.
TEST(WaveClassic2SquaresPlay, ColumnsLeaveATenthApartArriveInTwoPointEightSixSecondsAndFormMirroredBlocks) {
    WaveHarness wave(110);
    ASSERT_TRUE(wave.build());
    const TwoSquaresBuilt b = findTwoSquares(wave.serverController());
    ASSERT_EQ(b.columns.size(), 14u);
    GameController* gc = wave.serverController();
    // -1 stands for not seen yet, so just the first frame of each event is kept.
    std::vector<int> released(14, -1), arrived(14, -1);
    // Enough for the slowest case: thirteen gaps of at most 6 frames and a flight of about 143 end
    // near frame 221.
    for (int frame = 0; frame <= 250; ++frame) {
        for (size_t i = 0; i < 14; ++i) {
            // A column waiting in the reserve does not yet have the releaser as its parent; the
            // change of parent marks its release. Column 0 is out at frame 0, straight from the
            // build.
            if (released[i] < 0 && b.columns[i]->getParentObject() == b.releaser) released[i] = frame;
            const NavGotoBezier* entry = WaveTree::command<NavGotoBezier>(b.columns[i]->navigator.get());
            if (arrived[i] < 0 && entry && entry->bFinished) arrived[i] = frame;
        }
        WaveHarness::shelterShips(gc);
        wave.step();
    }
    EXPECT_EQ(released[0], 0);
    for (size_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(testing::Message() << "column " << i);
        ASSERT_GE(released[i], 0);
        ASSERT_GE(arrived[i], 0);
        if (i > 0) {
            // A tenth of a second apart, rounded up to whole frames.
            const double gap = (released[i] - released[i - 1]) * GameRig::FRAME;
            EXPECT_GE(gap, 0.1 - 1e-9);
            EXPECT_LE(gap, 0.12 + 1e-9);
        }
        // 1 / 0.35 s in flight.
        EXPECT_NEAR((arrived[i] - released[i]) * GameRig::FRAME, 2.857, 0.03);
        const Vector& place = b.columns[i]->navigator->position;
        EXPECT_NEAR(place.x, kTwoSquaresColumns[i].x, 1e-3f);
        EXPECT_NEAR(place.y, 60.0f, 1e-3f);
    }
    // The left block is the right one turned by a half turn: each bird
    // within its figure of size 10 round its slot, odd slots outwards.
    for (size_t i = 0; i < 14; ++i) {
        // Left columns end with their frame turned by half a turn. Slot 1 at (20, -80) lands at
        // (-340, 140) for column 0 and at (340, -20) for column 1.
        const float mirror = i % 2 == 0 ? -1.0f : 1.0f;
        size_t next = 0;
        for (size_t j = 0; j < 7; ++j) {
            if (kTwoSquaresColumns[i].slots[j] == '.') continue;
            SCOPED_TRACE(testing::Message() << "column " << i << " slot " << j);
            const Enemy* bird = b.birds[i][next++];
            const Vector& p = bird->navigator->position;
            EXPECT_NEAR(p.x, kTwoSquaresColumns[i].x + mirror * kTwoSquaresSlotX[j], 10.01f);
            EXPECT_NEAR(p.y, 60.0f + mirror * kTwoSquaresSlotY[j], 10.01f);
        }
    }
    // The astronauts rest at (-192.31, 60) and (192.31, 60).
    const float restX[2] = {-192.30769f, 192.30769f};
    // Columns 6 and 7 hold the astronauts, third in their bird lists because the empty slot before
    // them has no entry. Their rest x is the column's place moved outwards by the slot's 20:
    // 172.31 + 20 = 192.31.
    for (size_t k = 0; k < 2; ++k) {
        const Enemy* astronaut = b.birds[6 + k][2];
        EXPECT_EQ(astronaut->getRuntimeClass()->classID, 0xa8918f41u);
        EXPECT_NEAR(astronaut->navigator->position.x, restX[k], 10.01f);
        EXPECT_NEAR(astronaut->navigator->position.y, 60.0f, 10.01f);
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
