// The shell roads wave (index 112) played in the wave harness: a block
// anchor coming down and swaying, four looping roads of eight shells each,
// every third shell with an alien saucer that, once freed, waits a second
// and then warns, beams and hops for ever.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/UfoSaucerAlien.h"
#include "game/navigation/NavAttack.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

struct Qv4RoadsBuilt {
    DummyEnemy* block = nullptr;
    std::vector<HelperBezierPath*> roads;
    std::vector<EggshellCoin*> shells;
};

// Expects the block as first child of the enemy layer and shells after it. Any other child becomes
// a null entry instead of being dropped, which keeps shell j of row r at index r * 8 + j.
Qv4RoadsBuilt findQv4Roads(GameController* gc) {
    Qv4RoadsBuilt b;
    b.roads = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    // Without this the read of top[0] would go past the end; the caller sees a null block and
    // empty shells.
    if (top.empty()) return b;
    b.block = dynamic_cast<DummyEnemy*>(top[0]);
    for (size_t i = 1; i < top.size(); ++i) b.shells.push_back(dynamic_cast<EggshellCoin*>(top[i]));
    return b;
}

// A saucer's command by kind: 1 wait, 2 warning, 3 beam, 4 hop, 0 other.
int qv4StageOf(const NavCommand* c) {
    // The casts also cope with a null command, which falls through to 0, so a navigator between
    // commands can be passed in directly.
    if (dynamic_cast<const NavDelay*>(c)) return 1;
    if (const auto* a = dynamic_cast<const NavAttack*>(c)) return a->attackType == -1 ? 2 : a->attackType == 0 ? 3 : 0;
    if (dynamic_cast<const NavGotoBezierCustom*>(c)) return 4;
    return 0;
}

// The rows lie 200 / 3 apart, from 220 down to 20, relative to the block.
const float kQv4RowY[4] = {220.0f, 153.33333f, 86.66666f, 20.0f};

}  // namespace

TEST(WaveHighwayFromQV4, BuildsADescendingBlockAndFourRoadsOfShellsWithSaucersInEveryThird) {
    WaveHarness wave(112);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x7efd7478u);
    EXPECT_FALSE(w->bCleanSweep);
    // Compares the whole map, so an extra class fails too. The 12 saucers do not appear: they sit
    // in their shells as content and have no parent in the tree.
    EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_051088cc", 1}, {"_65285ca8", 4}, {"_c7186ff0", 32}}));
    const Qv4RoadsBuilt b = findQv4Roads(wave.serverController());
    ASSERT_NE(b.block, nullptr);
    const Navigator* anchor = b.block->navigator.get();
    EXPECT_EQ(anchor->orientation, 4);
    EXPECT_EQ(anchor->loopMode, 2);
    // The jump above the top edge is already done after the build, so it is found as the previous
    // command, not the current one.
    const auto* jump = dynamic_cast<const NavStatic*>(anchor->previousCommand.get());
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->targetPosition.x, 0.0f);
    EXPECT_EQ(jump->targetPosition.y, 276.0f);
    const NavGotoBezier* sway = WaveTree::command<NavGotoBezier>(anchor);
    ASSERT_NE(sway, nullptr);
    EXPECT_TRUE(sway->bTimeBased);
    EXPECT_EQ(sway->speed, 0.125f);
    EXPECT_EQ(sway->influenceInterpolation, 3);
    // A rate of 0.125 spreads the blend from the starting point into the sway over 1 / 0.125 = 8
    // s.
    EXPECT_EQ(sway->influenceRate, 0.125f);
    ASSERT_EQ(sway->path.getSegmentCount(), 2);
    // Each entry is x, y, then the arm's x and y. The knots lie 100 to either side of the centre
    // line with both arms pointing down.
    const float knots[2][4] = {{100, 0, 0, -100}, {-100, 0, 0, -100}};
    for (int k = 0; k < 2; ++k) {
        Vector at, arm;
        sway->path.getKnot(k, &at, &arm);
        EXPECT_EQ(at.x, knots[k][0]);
        EXPECT_EQ(at.y, knots[k][1]);
        EXPECT_EQ(arm.x, knots[k][2]);
        EXPECT_EQ(arm.y, knots[k][3]);
    }
    ASSERT_EQ(b.roads.size(), 4u);
    ASSERT_EQ(b.shells.size(), 32u);
    int saucers = 0;
    for (size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        const HelperBezierPath* road = b.roads[r];
        EXPECT_EQ(road->style, 1);
        EXPECT_EQ(road->phaseRate, 0.1f);
        EXPECT_EQ(road->headingOffset, 0.0f);
        EXPECT_TRUE(road->bLooping);
        ASSERT_EQ(road->path.getSegmentCount(), 1);
        // Even rows run to the right, odd ones to the left.
        const float sigma = r % 2 == 0 ? 1.0f : -1.0f;
        for (int k = 0; k < 2; ++k) {
            Vector at, arm;
            road->path.getKnot(k, &at, &arm);
            // Sigma turns the whole road round: row 1 starts at 600 and ends at -600 with its arm
            // at -100. Both ends lie 200 outside the side edges at 400, so shells pass from end to
            // start out of sight.
            EXPECT_EQ(at.x, (k == 0 ? -600.0f : 600.0f) * sigma);
            EXPECT_FLOAT_EQ(at.y, kQv4RowY[r]);
            EXPECT_EQ(arm.x, 100.0f * sigma);
            EXPECT_EQ(arm.y, 0.0f);
        }
        for (size_t j = 0; j < 8; ++j) {
            SCOPED_TRACE(j);
            const EggshellCoin* shell = b.shells[r * 8 + j];
            ASSERT_NE(shell, nullptr);
            EXPECT_EQ(shell->scale.x, 1.0f);
            EXPECT_EQ(shell->hitPoints, 2700);
            EXPECT_EQ(shell->navigator->orientation, 0);
            const NavPathPosition* place = WaveTree::command<NavPathPosition>(shell->navigator.get());
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->pPath.get(), road);
            // Eighths run from 0 to 0.875. The road loops, so a shell at 1 would stand on top of
            // the one at 0.
            EXPECT_EQ(place->fraction, 0.125f * static_cast<float>(j));
            // Tying the place to the block is what makes the roads sway with it.
            EXPECT_EQ(place->pAttachedFormation.get(), b.block);
            const auto* saucer = dynamic_cast<const UfoSaucerAlien*>(shell->content.get());
            // Three saucers a row, at 0, 3 and 6, over four rows give the 12 counted at the end.
            EXPECT_EQ(saucer != nullptr, j == 0 || j == 3 || j == 6);
            if (!saucer) continue;
            ++saucers;
            EXPECT_EQ(saucer->hitPoints, 4250);
            EXPECT_EQ(saucer->getParentObject(), nullptr);
            const Navigator* nav = saucer->navigator.get();
            EXPECT_EQ(nav->orientation, 2);
            // The block has 2 here. With 3 the saucer runs its wait once and then repeats the
            // other three commands, as the next test observes.
            EXPECT_EQ(nav->loopMode, 3);
            const std::vector<OqaBase*> program = WaveTree::children(nav);
            ASSERT_EQ(program.size(), 4u);
            const auto* wait = dynamic_cast<const NavDelay*>(program[0]);
            const auto* warn = dynamic_cast<const NavAttack*>(program[1]);
            const auto* beam = dynamic_cast<const NavAttack*>(program[2]);
            const auto* hop = dynamic_cast<const NavGotoBezierCustom*>(program[3]);
            ASSERT_TRUE(wait && warn && beam && hop);
            EXPECT_EQ(wait->duration, 1.0);
            EXPECT_EQ(warn->attackType, -1);
            EXPECT_EQ(warn->duration, 1.0);
            EXPECT_EQ(beam->attackType, 0);
            EXPECT_EQ(beam->duration, 1.0);
            EXPECT_FALSE(hop->bTimeBased);
            EXPECT_EQ(hop->speed, 100.0f);
            // Box values are shares of the half field, 400 by 240: 0.8 and -0.5 become x from -320
            // to 320 and y from -120 to 192, the limits the next test holds the hop targets to.
            EXPECT_EQ(hop->targetBoxA[0], -0.8f);
            EXPECT_EQ(hop->targetBoxA[1], 0.8f);
            EXPECT_EQ(hop->targetBoxB[0], 0.8f);
            EXPECT_EQ(hop->targetBoxB[1], -0.5f);
            EXPECT_EQ(hop->tangentLength, 200.0f);
        }
    }
    EXPECT_EQ(saucers, 12);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Breaks one shell, logs its saucer's stages for 900 frames, then shoots everything, with a client
// that joined on the way compared at both ends.
TEST(WaveHighwayFromQV4, AFreedSaucerWaitsOnceThenWarnsBeamsAndHopsAndALateJoinerSeesTheSameWave) {
    WaveHarness wave(112);
    ASSERT_TRUE(wave.build());
    const Qv4RoadsBuilt b = findQv4Roads(wave.serverController());
    ASSERT_EQ(b.shells.size(), 32u);
    GameController* gc = wave.serverController();
    // Row 1's shell 3: on the road at 0.375 + the phase, running to the left.
    const int32_t shellUid = b.shells[8 + 3]->objectUID;
    // Read while the shell still holds the saucer; after the break only the UID leads to it.
    const int32_t saucerUid = b.shells[8 + 3]->content->objectUID;
    for (int i = 0; i < 150; ++i) {
        WaveHarness::shelterShips(gc);
        wave.step();
    }
    wave.onServer([&] {
        // The damage is far above the shell's 2700 hit points, so a single hit breaks it.
        GameRig::twin<Enemy>(wave.server, shellUid)->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    // Stage changes after the break: (stage, frame).
    std::vector<std::pair<int, int>> stages;
    // Holds distinct hop ends only. A repeated target would leave one entry, so the later demand
    // for two shows that the saucer picks a new one.
    std::set<std::pair<float, float>> targets;
    GameClient* late = nullptr;
    for (int frame = 0; frame < 900; ++frame) {
        WaveHarness::shelterShips(gc);
        wave.step();
        auto* saucer = GameRig::twin<UfoSaucerAlien>(wave.server, saucerUid);
        // Nothing shoots at the saucer in this phase, so it has to live through all 900 frames, or
        // 18 s.
        ASSERT_NE(saucer, nullptr);
        const NavCommand* now = saucer->navigator->currentCommand.get();
        const int stage = qv4StageOf(now);
        // An entry is added only on a change, so its frame is the first of that stage and
        // differences between entries are durations.
        if (stages.empty() || stages.back().first != stage) stages.push_back({stage, frame});
        if (stage == 4) {
            const auto* hop = static_cast<const NavGotoBezierCustom*>(now);
            // The hop's path may not be laid out yet; knot 1, its end, is only there once the path
            // has a segment.
            if (hop->path.getSegmentCount() >= 1) {
                Vector at, arm;
                hop->path.getKnot(1, &at, &arm);
                targets.insert({at.x, at.y});
            }
        }
        // A client joins while the saucer beams.
        if (frame == 120) {
            // Frame 120 is 2.4 s after the break, well inside the beam, which follows a second of
            // waiting and a second of warning.
            late = wave.joinMidWave(false);
            ASSERT_NE(late, nullptr);
            EXPECT_EQ(WaveHarness::countLayers(*late), WaveHarness::countLayers(*wave.server));
        }
    }
    EXPECT_EQ(GameRig::twin<Enemy>(wave.server, shellUid), nullptr);
    // The hold at the break, the wait, then warning, beam, hop for ever.
    ASSERT_GE(stages.size(), 9u);
    // The hold may or may not have been logged as stage 0, so s skips it if present. With s = 1
    // the last entry read is stages[8], which is why nine are required.
    size_t s = 0;
    if (stages[0].first == 0) ++s;
    ASSERT_EQ(stages[s].first, 1);
    const int expected[] = {2, 3, 4, 2, 3, 4, 2};
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(stages[s + 1 + k].first, expected[k]) << k;
    const int released = stages[s].second;
    // A second of waiting, a second of warning, a second of beam.
    EXPECT_NEAR((stages[s + 1].second - released) * GameRig::FRAME, 1.0, 0.05);
    EXPECT_NEAR((stages[s + 2].second - stages[s + 1].second) * GameRig::FRAME, 1.0, 0.05);
    EXPECT_NEAR((stages[s + 3].second - stages[s + 2].second) * GameRig::FRAME, 1.0, 0.05);
    // This is the warning of the second round, so the timing is checked after a repeat as well.
    // Hops are not timed because they run at a speed over varying distances.
    EXPECT_NEAR((stages[s + 5].second - stages[s + 4].second) * GameRig::FRAME, 1.0, 0.05);
    EXPECT_GE(targets.size(), 2u);
    for (const auto& [x, y] : targets) {
        EXPECT_GE(x, -320.0f);
        EXPECT_LT(x, 320.0f);
        EXPECT_GE(y, -120.0f);
        EXPECT_LT(y, 192.0f);
    }
    // Everything shot, the shells once on screen so that their saucers'
    // wrecks start where they can be shot too: 31 more shells, 12 saucers
    // and 12 wrecks. The late joiner ends with the same objects as the server.
    bool bEnded = false;
    for (int frame = 0; frame < 1000 && !bEnded; ++frame) {
        // Shells keep moving, so the spared set is rebuilt before every frame, and the wave is
        // played one frame at a time to let it take effect.
        wave.spared.clear();
        for (const EggshellCoin* shell : WaveTree::childrenOf<EggshellCoin>(gc->getLayer(LAYER_ENEMIES)))
            if (std::fabs(shell->position.x) > 380.0f) wave.spared.insert(shell->objectUID);
        bEnded = wave.playUntilEnd(true, 1);
    }
    ASSERT_TRUE(bEnded);
    // The first shell was broken by direct damage and is not counted, leaving 31; with 12 saucers
    // and 12 wrecks that makes 55.
    EXPECT_EQ(wave.kills, 31 + 12 + 12);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*late).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
