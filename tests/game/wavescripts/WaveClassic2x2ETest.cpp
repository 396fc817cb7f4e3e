// The pilots' cells (index 93) in the wave harness: twelve cells of four
// pilot chickens, each cell a release group; a cell's pilots leave one
// point below the field a quarter second apart and step round the cell
// while it sinks 50 units a step and rises back; no clean sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Cell centres by column and row.
const float kClassic2x2EX[6] = {-300, -180, -60, 60, 180, 300};
// The two row centres stand 120 apart, as the columns do. With corners 29.7 either side of a
// centre, pilots of neighbouring cells stand about as far apart as pilots within one: 174.3 down
// to 113.7 is 60.6, against 59.4 inside a cell.
const float kClassic2x2EY[2] = {204, 84};
// Corner offsets 42 units out at 3 pi/4 + k pi/2, by k mod 4.
const float kClassic2x2ECorner[4][2] = {
    {-29.698485f, 29.698485f}, {-29.698485f, -29.698485f}, {29.698485f, -29.698485f}, {29.698485f, 29.698485f}};
// Body frames by member.
const int32_t kClassic2x2EFrames[4] = {0, -8, -16, -24};

// The cells come in the layer's child order, and the tests read meaning from it: index i is column
// i / 2, row i % 2. A change in creation order would break the expected positions, not the count.
std::vector<GroupDelay*> classic2x2ECells(GameController* gc) {
    return WaveTree::childrenOf<GroupDelay>(gc->getLayer(LAYER_ENEMIES));
}

}  // namespace

// Checks the freshly built tree without stepping the game. Its indices rest on one another: the
// cell index gives the centre and the side of entry, and a pilot's place in the cell gives its
// body frame and first corner.
TEST(WaveClassic2x2E, BuildsTwelveCellGroupsOfFourPilotsEachWithItsEntryAndFourSinkingSteps) {
    WaveHarness wave(93);
    ASSERT_TRUE(wave.build());
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0x47545676u);
        EXPECT_EQ(w->zoom, 1.0f);
        EXPECT_FALSE(w->bCleanSweep);
    }
    // Every cell's first pilot out at once, the others waiting.
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_a78b27bc", 12}, {"_d688ca5d", 12}}));
    const std::vector<GroupDelay*> cells = classic2x2ECells(wave.serverController());
    ASSERT_EQ(cells.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        // Cells run down a column before moving to the next: i = 7 gives c = 3, r = 1, the centre
        // (60, 84), entered from the right.
        const int c = i / 2, r = i % 2;
        SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
        const GroupDelay* cell = cells[i];
        EXPECT_EQ(cell->batchCount, 1);
        EXPECT_FALSE(cell->bForceSpawnIfEmpty);
        EXPECT_EQ(cell->separationDelayMin, 0.25);
        EXPECT_EQ(cell->separationDelayMax, 0.25);
        // The reserve is passed along with the cell so that the pilot already out and the three
        // still waiting are all found; the cell's own children would give just the first.
        const std::vector<OqaBase*> pilots = WaveTree::members(cell, cell->pReserve.get());
        ASSERT_EQ(pilots.size(), 4u);
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(q);
            const auto* pilot = dynamic_cast<const RazizorPilot*>(pilots[q]);
            ASSERT_NE(pilot, nullptr);
            EXPECT_EQ(pilot->bodyStyle, 1);
            EXPECT_EQ(pilot->bodyFrame, kClassic2x2EFrames[q]);
            EXPECT_EQ(pilot->faceStyle, 1);
            EXPECT_EQ(pilot->lookMode, 2);
            const Navigator* navigator = pilot->navigator.get();
            EXPECT_EQ(navigator->orientation, 1);
            EXPECT_EQ(navigator->loopMode, 2);
            const std::vector<OqaBase*> commands = WaveTree::children(navigator);
            // One entry and four pairs of step and rest, so pair t sits at 1 + 2t and 2 + 2t; the
            // last pair is commands 7 and 8.
            ASSERT_EQ(commands.size(), 9u);
            const auto* entry = dynamic_cast<const NavGotoBezier*>(commands[0]);
            ASSERT_NE(entry, nullptr);
            EXPECT_TRUE(entry->bTimeBased);
            // Half the curve a second would need 2 s for the whole of it. The entry lasts 1.5 s,
            // so the first step takes over at three quarters of the way, before the centre is
            // reached.
            EXPECT_EQ(entry->speed, 0.5f);
            EXPECT_EQ(entry->duration, 1.5);
            ASSERT_EQ(entry->path.getSegmentCount(), 1);
            Vector at, control;
            entry->path.getKnot(0, &at, &control);
            EXPECT_EQ(at, Vector(c < 3 ? -440.0f : 440.0f, -276.0f, 0.0f));
            EXPECT_EQ(control, Vector(0.0f, 400.0f, 0.0f));
            entry->path.getKnot(1, &at, &control);
            EXPECT_EQ(at, Vector(kClassic2x2EX[c], kClassic2x2EY[r], 0.0f));
            EXPECT_EQ(control, Vector(0.0f, 100.0f, 0.0f));
            for (int t = 0; t < 4; ++t) {
                SCOPED_TRACE(t);
                const auto* step = dynamic_cast<const NavStatic*>(commands[1 + 2 * t]);
                const auto* rest = dynamic_cast<const NavDelay*>(commands[2 + 2 * t]);
                ASSERT_NE(step, nullptr);
                ASSERT_NE(rest, nullptr);
                // Adding t moves a pilot one corner on at each step, counter-clockwise from the
                // upper left. The four values of q keep the corners distinct: at t = 1 pilot 3
                // takes corner 0, which pilot 0 has just left.
                const float* corner = kClassic2x2ECorner[(q + t) % 4];
                EXPECT_NEAR(step->targetPosition.x, kClassic2x2EX[c] + corner[0], 1e-3);
                // The centre sinks while the pilots turn about it: for r = 1 and t = 3 it stands
                // at 84 - 150 = -66, and the corner is added to that.
                EXPECT_NEAR(step->targetPosition.y, kClassic2x2EY[r] - 50.0f * t + corner[1], 1e-3);
                EXPECT_FLOAT_EQ(step->targetAngle, 1.5707964f);
                EXPECT_EQ(step->influenceInterpolation, 6);
                // A rate of 2 a second brings the new target to full influence in 0.5 s, just the
                // length of the step, so the rest that follows is spent standing on the corner.
                EXPECT_EQ(step->influenceRate, 2.0f);
                EXPECT_EQ(step->duration, 0.5);
                EXPECT_EQ(rest->duration, 0.5);
            }
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Follows eight pilots through live frames. Releases are read from a change of parent, and pilot 0
// of the left cell is then sampled on a clock that starts at its own release.
TEST(WaveClassic2x2E, ACellsPilotsLeaveOnePointAQuarterSecondApartAndTheCellSinksAndRisesBack) {
    WaveHarness wave(93);
    ASSERT_TRUE(wave.build());
    const std::vector<GroupDelay*> cells = classic2x2ECells(wave.serverController());
    ASSERT_EQ(cells.size(), 12u);
    // Cell (0, 0) from the left, cell (3, 0) from the right.
    struct Tracked {
        int cell;
        float startX;
        // Pilots are kept by UID and looked up anew on the server in each frame, so no pointer is
        // held across steps.
        int32_t uids[4];
        // Frame of release, counted from 1; -1 marks a pilot still waiting.
        int released[4];
        Vector firstSeen[4];
    };
    Tracked tracked[2] = {{0, -440, {}, {-1, -1, -1, -1}, {}}, {6, 440, {}, {-1, -1, -1, -1}, {}}};
    for (Tracked& k : tracked) {
        const std::vector<OqaBase*> pilots = WaveTree::members(cells[k.cell], cells[k.cell]->pReserve.get());
        ASSERT_EQ(pilots.size(), 4u);
        for (int q = 0; q < 4; ++q) k.uids[q] = pilots[q]->objectUID;
    }
    const int32_t cellUids[2] = {cells[0]->objectUID, cells[6]->objectUID};
    // Pilot 0 of cell (0, 0) mid-rest after step t, t = 0 .. 4: 1.5 s of
    // entry, then a step a second.
    std::vector<Vector> rests;
    for (int frame = 1; frame <= 400; ++frame) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
        for (int j = 0; j < 2; ++j)
            for (int q = 0; q < 4; ++q) {
                Tracked& k = tracked[j];
                const Enemy* pilot = GameRig::twin<Enemy>(wave.server, k.uids[q]);
                ASSERT_NE(pilot, nullptr);
                // A waiting pilot has another parent than the cell, so the first frame with the
                // cell as parent is its release. The test for a negative value keeps later frames
                // from overwriting it.
                if (k.released[q] < 0 && pilot->getParentObject()->objectUID == cellUids[j]) {
                    k.released[q] = frame;
                    k.firstSeen[q] = pilot->navigator->position;
                }
            }
        const int released = tracked[0].released[0];
        // The count of samples doubles as the step number. Entry 1.5 s, step 0.5 s and half a rest
        // give 2.25 s for the first; the fifth falls at 6.25 s, after the loop has restarted at
        // 5.5 s. Were the entry flown again, the pilot would not be on its corner then.
        if (released >= 0 && rests.size() < 5 &&
            frame - released == std::lround((2.25 + static_cast<double>(rests.size())) / GameRig::FRAME))
            rests.push_back(GameRig::twin<Enemy>(wave.server, tracked[0].uids[0])->navigator->position);
    }
    for (const Tracked& k : tracked) {
        SCOPED_TRACE(k.cell);
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(q);
            ASSERT_GE(k.released[q], 0);
            // Releases fall on whole frames, so the gaps, up to 0.75 s for pilot 3, are allowed a
            // small error.
            EXPECT_NEAR((k.released[q] - k.released[0]) * GameRig::FRAME, 0.25 * q, 0.021);
            // Just above the start, rising straight up, still below the field.
            EXPECT_NEAR(k.firstSeen[q].x, k.startX, 2.0f);
            EXPECT_GT(k.firstSeen[q].y, -276.0f);
            EXPECT_LT(k.firstSeen[q].y, -245.0f);
        }
    }
    // The centre 204, 154, 104, 54, then 204 again; pilot 0 on its corner.
    const float centreY[5] = {204, 154, 104, 54, 204};
    ASSERT_EQ(rests.size(), 5u);
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE(t);
        // The fifth sample wraps to corner 0 with the centre back at 204, so it must equal the
        // first: about (-329.7, 233.7). The second is (-329.7, 124.3).
        const float* corner = kClassic2x2ECorner[t % 4];
        EXPECT_NEAR(rests[t].x, -300.0f + corner[0], 0.26);
        EXPECT_NEAR(rests[t].y, centreY[t] + corner[1], 0.26);
    }
}

// Plays the wave out by shooting; twelve cells of four make the 48 kills. Both peers must end with
// empty layers, so a leftover on the client alone fails too.
TEST(WaveClassic2x2E, EveryPilotShotAsItAppearsEndsTheWaveWithoutACleanSweepAndThePeersAgree) {
    WaveHarness wave(93);
    ASSERT_TRUE(wave.build());
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_EQ(wave.kills, 48);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    // After the build, each release round and the end.
    EXPECT_GE(wave.treeChecks, 5);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
}
