// The pilot parade played in the wave harness: a swaying parade anchor,
// eight column anchors riding on it and four helmeted pilots per column,
// each swooping 4 s from above the field onto its place in the block.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Builds wave 40 in the harness and checks its parade of pilots after the build, once the swoops
// have ended, and when all of them are shot. Positions are nested: the parade anchor sways, the
// column anchors are attached to it, and each pilot's path is attached to its column, so a pilot's
// right place moves from frame to frame. findParade recovers this structure from the flat order of
// the enemy layer. The test that shoots a pilot looks pilots up again by objectUID, because a
// stored pointer may outlive its object.
struct ParadeBuilt {
    DummyEnemy* parade = nullptr;
    std::vector<DummyEnemy*> columns;
    // Per column, its four pilots top row first.
    std::vector<std::vector<RazizorPilot*>> pilots;
};

// On an unexpected layout it returns early with parade null and both vectors empty, so callers
// must check one of these before indexing.
ParadeBuilt findParade(GameController* gc) {
    ParadeBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    // One parade anchor plus eight groups of five, a column anchor and its four pilots, makes 1 +
    // 8 * 5 = 41.
    if (top.size() != 41 || !(b.parade = dynamic_cast<DummyEnemy*>(top[0]))) return b;
    for (size_t r = 0; r < 8; ++r) {
        b.columns.push_back(dynamic_cast<DummyEnemy*>(top[1 + r * 5]));
        b.pilots.emplace_back();
        // Group r starts at 1 + r * 5 with its anchor, and its pilots follow: column 3, row 2 is
        // entry 2 + 15 + 2 = 19. A failed cast is stored as null, which keeps the indices right
        // and leaves the null check to the test.
        for (size_t k = 0; k < 4; ++k) b.pilots.back().push_back(dynamic_cast<RazizorPilot*>(top[2 + r * 5 + k]));
    }
    return b;
}

// Eight columns spread evenly from -250 to 250, so neighbours are 500 / 7, about 71.43, apart.
const float kColumnX[8] = {-250, -178.57143f, -107.14285f, -35.71428f, 35.71429f, 107.14285f, 178.57144f, 250};
// Four rows from 220 down to 20, 200 / 3 or about 66.67 apart.
const float kRowY[4] = {220, 153.33333f, 86.66666f, 20};
// Swoop start heights at H = 480.
const float kSwoopY[4] = {496, 429.33331f, 362.66666f, 296};

// The pilot's place in its column anchor's frame, in the world.
Vector placeOf(const DummyEnemy* column, int row) {
    // Uses the anchor's present position, sway included, so the result is good only for the frame
    // in which it is asked for. The x is 0 because the anchor already carries the column's offset.
    return const_cast<DummyEnemy*>(column)->local2world(Vector(0.0f, kRowY[row], 0.0f));
}

}  // namespace

TEST(WavePilotIntroduction, BuildsASwayingParadeOfEightColumnsOfFourPilots) {
    WaveHarness wave(40);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x5b7e259du);
    EXPECT_EQ(w->zoom, 1.0f);
    EXPECT_FALSE(w->bCleanSweep);
    // Nine is the parade anchor plus eight column anchors, and 32 is eight columns of four pilots;
    // together they are the 41 entries findParade expects.
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_051088cc", 9}, {"_d688ca5d", 32}}));
    const ParadeBuilt b = findParade(wave.serverController());
    ASSERT_NE(b.parade, nullptr);
    const Navigator* pn = b.parade->navigator.get();
    EXPECT_EQ(pn->orientation, 4);
    EXPECT_EQ(pn->loopMode, 1);
    const NavGotoBezier* sway = WaveTree::command<NavGotoBezier>(pn);
    ASSERT_NE(sway, nullptr);
    EXPECT_TRUE(sway->bTimeBased);
    EXPECT_EQ(sway->speed, 0.125f);
    EXPECT_EQ(sway->pAttachedFormation.get(), nullptr);
    ASSERT_EQ(sway->path.getSegmentCount(), 2);
    const float swayKnots[2][4] = {{100, 0, 0, -100}, {-100, 0, 0, -100}};
    for (int i = 0; i < 2; ++i) {
        Vector at, control;
        sway->path.getKnot(i, &at, &control);
        EXPECT_EQ(at.x, swayKnots[i][0]);
        EXPECT_EQ(at.y, swayKnots[i][1]);
        EXPECT_EQ(control.x, swayKnots[i][2]);
        EXPECT_EQ(control.y, swayKnots[i][3]);
    }
    ASSERT_EQ(b.columns.size(), 8u);
    for (size_t r = 0; r < 8; ++r) {
        SCOPED_TRACE(testing::Message() << "column " << r);
        ASSERT_NE(b.columns[r], nullptr);
        // The jump onto the parade has already been carried out by the end of the build, so it is
        // found as the previous command and not the current one.
        const auto* jump = dynamic_cast<const NavStatic*>(b.columns[r]->navigator->previousCommand.get());
        ASSERT_NE(jump, nullptr);
        EXPECT_EQ(jump->pAttachedFormation.get(), b.parade);
        // The figures are printed to seven digits.
        EXPECT_FLOAT_EQ(jump->targetPosition.x, kColumnX[r]);
        EXPECT_EQ(jump->targetPosition.y, 0.0f);
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "row " << k);
            const RazizorPilot* p = b.pilots[r][k];
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->bodyStyle, 1);
            EXPECT_EQ(p->bodyFrame, 13);
            EXPECT_EQ(p->faceStyle, 1);
            EXPECT_EQ(p->brightness, 178);
            EXPECT_EQ(p->lookMode, 2);
            EXPECT_EQ(p->hitPoints, 625);
            EXPECT_EQ(p->navigator->orientation, 1);
            const NavGotoBezier* swoop = WaveTree::command<NavGotoBezier>(p->navigator.get());
            ASSERT_NE(swoop, nullptr);
            EXPECT_TRUE(swoop->bTimeBased);
            // Time based at 0.25 per second, the path takes 1 / 0.25 = 4 s whatever its length, so
            // pilots with longer and shorter paths arrive together.
            EXPECT_EQ(swoop->speed, 0.25f);
            EXPECT_EQ(swoop->pAttachedFormation.get(), b.columns[r]);
            ASSERT_EQ(swoop->path.getSegmentCount(), 1);
            Vector at, control;
            swoop->path.getKnot(0, &at, &control);
            EXPECT_FLOAT_EQ(at.x, 2.0f * kColumnX[r]);
            // Each start height is the row's final height plus 276, for instance 220 + 276 = 496
            // and 20 + 276 = 296, so the rows keep their spacing at the start of the swoop.
            EXPECT_EQ(at.y, kSwoopY[k]);
            EXPECT_EQ(control.x, 0.0f);
            EXPECT_EQ(control.y, -300.0f);
            swoop->path.getKnot(1, &at, &control);
            // The path ends in the column's frame at x 0 and the row's height, the same point
            // placeOf turns into a world position.
            EXPECT_EQ(at.x, 0.0f);
            EXPECT_EQ(at.y, kRowY[k]);
            EXPECT_EQ(control.x, 0.0f);
            EXPECT_EQ(control.y, 300.0f);
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Runs the same course twice, with and without a kill on the way, to show that losing one pilot
// does not disturb where the others end up.
TEST(WavePilotIntroduction, AllInPlaceAfterFourSecondsAndOneShotLeavesTheOthersThere) {
    struct Case {
        bool bShootOne;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.bShootOne ? "one shot mid-swoop" : "none shot");
        WaveHarness wave(40);
        ASSERT_TRUE(wave.build());
        const ParadeBuilt b = findParade(wave.serverController());
        ASSERT_EQ(b.pilots.size(), 8u);
        GameController* gc = wave.serverController();
        // The ids are saved before anything is shot, since the pilot itself may be gone when it is
        // looked up later.
        const int32_t shot = b.pilots[3][2]->objectUID;
        std::vector<std::vector<int32_t>> uids(8);
        for (size_t r = 0; r < 8; ++r)
            for (const RazizorPilot* p : b.pilots[r]) uids[r].push_back(p->objectUID);
        // Still on the way at 3.5 s; in place from 4 s on.
        for (int frame = 0; frame < 400 && gc->state != GC_PLAY; ++frame) {
            WaveHarness::shelterShips(gc);
            wave.step();
        }
        // Counts from the moment play begins and carries on through both loops, so the second one
        // adds 85 steps to the first 175.
        int frame = 0;
        for (; frame < 175; ++frame) {
            WaveHarness::shelterShips(gc);
            // Shot once, while the swoop is still running. The damage of 1000000 is far above the
            // 625 hit points, so a single hit kills.
            if (c.bShootOne && frame == 100)
                wave.onServer([&] {
                    GameRig::twin<Enemy>(wave.server, shot)
                        ->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
                });
            wave.step();
        }
        // Pilot 0,0 is never the one shot, which is 3,2, so it must exist in both cases.
        const RazizorPilot* first = GameRig::twin<RazizorPilot>(wave.server, uids[0][0]);
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(WaveTree::command<NavGotoBezier>(first->navigator.get())->bFinished);
        for (; frame < 260; ++frame) {
            WaveHarness::shelterShips(gc);
            wave.step();
        }
        int inPlace = 0;
        for (size_t r = 0; r < 8; ++r)
            for (size_t k = 0; k < 4; ++k) {
                const RazizorPilot* p = GameRig::twin<RazizorPilot>(wave.server, uids[r][k]);
                // A missing pilot is passed over here but not forgiven: the count after the loops
                // must be exactly 31 or 32.
                if (!p) continue;
                const Vector want = placeOf(b.columns[r], static_cast<int>(k));
                const Vector at = p->navigator->position;
                EXPECT_NEAR(at.x, want.x, 0.5f) << r << "," << k;
                EXPECT_NEAR(at.y, want.y, 0.5f) << r << "," << k;
                ++inPlace;
            }
        EXPECT_EQ(inPlace, c.bShootOne ? 31 : 32);
        // The lookup gives null exactly when the pilot was shot, which ties the missing one to the
        // chosen id and not to some other pilot.
        EXPECT_EQ(GameRig::twin<RazizorPilot>(wave.server, shot) == nullptr, c.bShootOne);
        // The parade keeps swaying: the block is off the centre line.
        EXPECT_NE(b.parade->navigator->position.x, 0.0f);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

TEST(WavePilotIntroduction, EndsWhenEveryPilotIsShotWithoutACleanSweep) {
    WaveHarness wave(40);
    ASSERT_TRUE(wave.build());
    ASSERT_TRUE(wave.killUntilEnd());
    // Only the pilots count as kills; the nine anchors in the same layer do not.
    EXPECT_EQ(wave.kills, 32);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    // Empty layers show that the anchors went too, although nothing shot them.
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
}
