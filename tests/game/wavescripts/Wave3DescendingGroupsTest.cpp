// The three-stroke wave (index 90) played in the wave harness: on a field a
// quarter larger, a carrier falls in and hangs three rippling lattices of
// chicks and chickens that take turns to sink and rise, with two columns of
// barriers between them that leave once the birds are gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5B1.h"
#include "game/enemies/Chick.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/GameRig.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

struct EngineBuilt {
    // Null when the first object of the enemy layer is no DummyEnemy; the lists are then left
    // empty.
    DummyEnemy* carrier = nullptr;
    std::vector<HelperGrid*> lattices;
    // Per lattice, its birds in creation order.
    std::vector<std::vector<Enemy*>> birds;
    // Kept apart from the birds because they neither block the end of the wave nor have to be
    // shot.
    std::vector<Barrier5B1*> barriers;
};

// Carrier, lattices, birds and barriers all lie side by side in the enemy layer, so only the
// creation order tells which bird belongs where: the carrier, then each lattice followed by its
// own birds, then the barriers.
EngineBuilt findEngine(GameController* gc) {
    EngineBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    // The cast result is stored within the condition, and the empty check comes first so that
    // top[0] is never read from an empty list.
    if (top.empty() || !(b.carrier = dynamic_cast<DummyEnemy*>(top[0]))) return b;
    for (size_t i = 1; i < top.size(); ++i) {
        if (auto* lattice = dynamic_cast<HelperGrid*>(top[i])) {
            b.lattices.push_back(lattice);
            // Opens the row that the birds after this lattice go into, keeping birds[k] in step
            // with lattices[k].
            b.birds.emplace_back();
        } else if (auto* barrier = dynamic_cast<Barrier5B1*>(top[i])) {
            b.barriers.push_back(barrier);
        } else if (!b.birds.empty() && b.barriers.empty()) {
            // Everything between the first lattice and the first barrier that is neither counts as
            // a bird of the latest lattice. The cast is unchecked here; the build test sorts out
            // the actual kinds.
            b.birds.back().push_back(static_cast<Enemy*>(top[i]));
        }
    }
    return b;
}

void engineStepSheltered(WaveHarness& wave, int frames) {
    for (int i = 0; i < frames; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

// Objects per class key in the layers after the build: 1 carrier, 3 lattices, 60 birds in two
// kinds of 30, and 8 barriers, 72 in all.
const WaveHarness::Counts kEngineCounts = {
    {"_051088cc", 1}, {"_65229cc6", 3}, {"_04f73d02", 30}, {"_1fba92f5", 30}, {"_a6f0d84f", 8}};

}  // namespace

TEST(Wave3DescendingGroups, BuildsACarrierThreeLatticesOfTwentyAndTwoBarrierColumnsOnTheLargerField) {
    WaveHarness wave(90);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xb7dffb7au);
    // There is no bonus for shooting everything; the last test shoots all 60 birds and still
    // expects none.
    EXPECT_FALSE(w->bCleanSweep);
    // A half width of 400 and a half height of 240 grow to 500 and 300. The places below follow
    // from these: 333 is 0.666 * 500, and the fall starts at 600 = 2 * 300.
    EXPECT_EQ(w->zoom, 1.25f);
    ASSERT_NE(wave.clientWave(), nullptr);
    EXPECT_EQ(wave.clientWave()->zoom, 1.25f);
    EXPECT_EQ(wave.countsAfterBuild, kEngineCounts);
    const EngineBuilt b = findEngine(wave.serverController());
    ASSERT_NE(b.carrier, nullptr);
    EXPECT_EQ(b.carrier->navigator->orientation, 0);
    const auto* fall = WaveTree::command<NavGotoBezier>(b.carrier->navigator.get());
    ASSERT_NE(fall, nullptr);
    // Time based means that speed is the share of the path covered in a second: 0.5 gives a fall
    // of 2 s for the 500 units from 600 to 100.
    EXPECT_TRUE(fall->bTimeBased);
    EXPECT_EQ(fall->speed, 0.5f);
    ASSERT_EQ(fall->path.getSegmentCount(), 1);
    Vector from, fromArm, to, toArm;
    fall->path.getKnot(0, &from, &fromArm);
    fall->path.getKnot(1, &to, &toArm);
    EXPECT_EQ(from, Vector(0.0f, 600.0f, 0.0f));
    EXPECT_EQ(fromArm, Vector(0.0f, -115.0f, 0.0f));
    EXPECT_EQ(to, Vector(0.0f, 100.0f, 0.0f));
    EXPECT_EQ(toArm, Vector(0.0f, -1.0f, 0.0f));

    // Per lattice: its place beside the carrier, its wait, its chickens' frame.
    struct LatticeRow {
        float x;
        double wait;
        int32_t frame;
    };
    // The waits are 3 s apart, just under the 3.003 s of a stroke, so one lattice starts to sink
    // about when the one before it starts to rise.
    const LatticeRow rows[3] = {{-333.0f, 1.0, 36}, {0.0f, 4.0, 28}, {333.0f, 7.0, 20}};
    ASSERT_EQ(b.lattices.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const HelperGrid* g = b.lattices[k];
        EXPECT_EQ(g->knotsX, 4);
        EXPECT_EQ(g->knotsY, 5);
        EXPECT_EQ(g->gridWidth, 200.0f);
        // As high as the stroke is deep: a lattice sinks by its own height of 250.
        EXPECT_EQ(g->gridHeight, 250.0f);
        EXPECT_TRUE(g->bColumnMajorHeadings);
        EXPECT_FALSE(g->bInvertHeadings);
        EXPECT_TRUE(g->postEffectWaveLocal_bEnable);
        EXPECT_FLOAT_EQ(static_cast<float>(g->postEffectWaveLocal_timeFactor), 6.2831855f);
        EXPECT_EQ(g->postEffectWaveLocal_amplitude, 10.0f);
        EXPECT_FLOAT_EQ(g->postEffectWaveLocal_cycles1, 3.1415927f);
        EXPECT_FLOAT_EQ(g->postEffectWaveLocal_cycles2, 3.1415927f);
        for (const MeshSkin::Pair& corner :
             {g->postEffectWaveLocal_intensityTL, g->postEffectWaveLocal_intensityTR,
              g->postEffectWaveLocal_intensityBL, g->postEffectWaveLocal_intensityBR}) {
            EXPECT_EQ(corner.x, 0.0f);
            EXPECT_EQ(corner.y, 1.0f);
        }
        const Navigator* nav = g->navigator.get();
        EXPECT_EQ(nav->orientation, 0);
        EXPECT_EQ(nav->loopMode, 3);
        // Hung at its place beside the carrier.
        EXPECT_EQ(g->position.x - b.carrier->position.x, rows[k].x);
        EXPECT_NEAR(g->position.y - b.carrier->position.y, 0.0f, 1e-3f);
        // The jump onto its place, then its program.
        const auto* jump = WaveTree::command<NavStatic>(nav);
        // The place is given relative to the carrier, which is why the jump must name it as its
        // formation; otherwise the lattice would stay behind at y = 0 while the carrier falls.
        ASSERT_NE(jump, nullptr);
        EXPECT_EQ(jump->targetPosition, Vector(rows[k].x, 0.0f, 0.0f));
        EXPECT_EQ(jump->pAttachedFormation.get(), b.carrier);
        std::vector<NavCommand*> program;
        // The jump is a child of the navigator too and is left out, so the indices below count
        // only the four steps of the program in their order.
        for (OqaBase* c : WaveTree::children(nav))
            if (!dynamic_cast<NavStatic*>(c)) program.push_back(static_cast<NavCommand*>(c));
        ASSERT_EQ(program.size(), 4u);
        const auto* wait = dynamic_cast<const NavDelay*>(program[0]);
        const auto* down = dynamic_cast<const NavGotoPoint*>(program[1]);
        const auto* up = dynamic_cast<const NavGotoPoint*>(program[2]);
        const auto* rest = dynamic_cast<const NavDelay*>(program[3]);
        // Each cast is null if the step at that index is of another kind, so this one check
        // settles the order before any field is read.
        ASSERT_TRUE(wait && down && up && rest);
        EXPECT_EQ(wait->duration, rows[k].wait);
        EXPECT_EQ(rest->duration, 3.0);
        for (const NavGotoPoint* stroke : {down, up}) {
            EXPECT_TRUE(stroke->bTimeBased);
            // A share of the stroke a second again: 1 / 0.333 = 3.003 s for 250 units, or 83.25
            // units a second.
            EXPECT_EQ(stroke->speed, 0.333f);
        }
        // Relative to the carrier. With the carrier at rest on y = 100, the lowest point lies at
        // -150 on the field.
        EXPECT_EQ(down->targetPoint, Vector(rows[k].x, -250.0f, 0.0f));
        EXPECT_EQ(up->targetPoint, Vector(rows[k].x, 0.0f, 0.0f));
        for (const NavCommand* c : program) EXPECT_EQ(c->pAttachedFormation.get(), b.carrier);

        // c a chick, C a chicken, by knot (column, row).
        ASSERT_EQ(b.birds[k].size(), 20u);
        // A dash marks a knot without a bird. Twenty birds face twenty knots, so two birds on one
        // knot would leave a dash elsewhere, and comparing the board also proves that each knot is
        // held exactly once.
        std::vector<std::string> board(5, std::string(4, '-'));
        for (Enemy* bird : b.birds[k]) {
            const auto* hold = WaveTree::command<NavGlueToGrid>(bird->navigator.get());
            ASSERT_NE(hold, nullptr);
            EXPECT_EQ(hold->pGrid.get(), g);
            EXPECT_FALSE(hold->bUseLocalCoordinates);
            // Guards the write into the board just below, which would otherwise run outside it on
            // a bad knot.
            ASSERT_TRUE(hold->knotX >= 0 && hold->knotX < 4 && hold->knotY >= 0 && hold->knotY < 5);
            // The row comes first in the board, although the knot is given as column and row.
            char& cell = board[hold->knotY][hold->knotX];
            if (const auto* chicken = dynamic_cast<const Razizor*>(bird)) {
                cell = 'C';
                EXPECT_EQ(chicken->bodyStyle, 0);
                // The body frame differs between the lattices: 36, 28 and 20 from left to right.
                EXPECT_EQ(chicken->bodyFrame, rows[k].frame);
                EXPECT_EQ(chicken->lookMode, 2);
            } else if (dynamic_cast<const Chick*>(bird)) {
                cell = 'c';
            }
        }
        // A chequerboard with a chicken wherever column plus row is odd. That makes 10 of each
        // kind per lattice and 30 of each in the wave, as in the counts above.
        EXPECT_EQ(board, (std::vector<std::string>{"cCcC", "CcCc", "cCcC", "CcCc", "cCcC"}));
    }

    // Columns at 0.333 of the half-width, rows from -0.4 to 0.4 of the
    // half-height, each cut to whole units.
    const float barrierPlaces[8][2] = {{-166, -120}, {-166, -40}, {-166, 40}, {-166, 120},
                                       {166, -120},  {166, -40},  {166, 40},  {166, 120}};
    // For example 0.333 * 500 = 166.5 is cut to 166, and -166.5 to -166, towards zero; 0.4 * 300
    // gives the 120.
    ASSERT_EQ(b.barriers.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const Barrier5B1* s = b.barriers[i];
        EXPECT_EQ(s->anchor.get(), nullptr);
        EXPECT_EQ(s->bendAngle, 0.0f);
        EXPECT_EQ(s->angleOffset, 0.0f);
        EXPECT_TRUE(s->bLeavesAtWaveEnd);
        // They must not hold up the end of the wave, since they leave only because the birds are
        // gone.
        EXPECT_FALSE(s->bBlocksWaveEnd);
        const auto* hold = WaveTree::command<NavStatic>(s->navigator.get());
        ASSERT_NE(hold, nullptr);
        EXPECT_EQ(hold->targetPosition, Vector(barrierPlaces[i][0], barrierPlaces[i][1], 0.0f));
        // Attached to the carrier, so they come down with it: with the carrier on 100 the rows
        // stand at -20, 60, 140 and 220.
        EXPECT_EQ(hold->pAttachedFormation.get(), b.carrier);
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave3DescendingGroups, TheCarrierFallsInTwoSecondsAndTheLatticesStrokeThreeSecondsApart) {
    WaveHarness wave(90);
    ASSERT_TRUE(wave.build());
    const EngineBuilt b = findEngine(wave.serverController());
    ASSERT_NE(b.carrier, nullptr);
    ASSERT_EQ(b.lattices.size(), 3u);
    // Per lattice: the first frame it left its place, the frame it was
    // deepest, the first frame back; its sink between two frames 2 s apart
    // within the first stroke.
    int leave[3] = {-1, -1, -1}, deepest[3] = {-1, -1, -1}, back[3] = {-1, -1, -1};
    // deepestY starts at 0, the height of the resting place, so the first sample below it already
    // counts as the deepest so far.
    float deepestY[3] = {0, 0, 0}, sinkAt[3] = {0, 0, 0}, sink[3] = {0, 0, 0};
    float carrierAt1 = 0, carrierAt19 = 0, carrierAt21 = 0;
    // A frame number is also the count of steps since the build, as each pass measures first and
    // steps last. 700 frames are 14 s; the last lattice is due back at 7 + 6.006 = 13.006 s.
    for (int frame = 0; frame <= 700; ++frame) {
        // Heights are measured from the carrier. It is still falling when the first lattice leaves
        // at 1 s, so the lattice's own height would mix both movements.
        const Vector carrier = b.carrier->position;
        if (frame == 50) carrierAt1 = carrier.y;
        if (frame == 95) carrierAt19 = carrier.y;
        if (frame == 105) carrierAt21 = carrier.y;
        for (int k = 0; k < 3; ++k) {
            const float y = b.lattices[k]->position.y - carrier.y;
            // The frame in which lattice k starts: 50, 200 and 350, which is 1, 4 and 7 s. The
            // samples 0.5 s and 2.5 s later both lie inside the stroke of 3.003 s.
            const int first = 50 + 150 * k;
            if (frame == first + 25) sinkAt[k] = y;
            if (frame == first + 125) sink[k] = sinkAt[k] - y;
            // The margin of 0.01 keeps rounding in the position from passing as a start.
            if (leave[k] < 0 && y < -0.01f) leave[k] = frame;
            // Searched only until the lattice is back, so a later stroke cannot replace the
            // values. The strict comparison keeps the first frame at the lowest point.
            if (leave[k] >= 0 && back[k] < 0 && y < deepestY[k]) {
                deepestY[k] = y;
                deepest[k] = frame;
            }
            if (deepest[k] >= 0 && back[k] < 0 && y > -0.01f) back[k] = frame;
        }
        engineStepSheltered(wave, 1);
    }
    // Falling from 600 at the start, at rest on 100 once 2 s are over.
    EXPECT_GT(carrierAt1, 150.0f);
    EXPECT_GT(carrierAt19, 100.01f);
    // Frames 95 and 105 lie at 1.9 s and 2.1 s, either side of the end of the fall: still above
    // 100 before it, exactly there after it.
    EXPECT_NEAR(carrierAt21, 100.0f, 1e-3f);
    EXPECT_EQ(b.carrier->position.x, 0.0f);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // back is set only after leave and deepest, so this one check covers all three before they
        // are subtracted.
        ASSERT_GE(back[k], 0);
        // Leaves at 3k + 1 s, deepest 250 down 3.003 s later, back after as long again.
        EXPECT_NEAR(leave[k] * GameRig::FRAME, 3 * k + 1, 0.021);
        EXPECT_NEAR(deepestY[k], -250.0f, 1e-2f);
        EXPECT_NEAR((deepest[k] - leave[k]) * GameRig::FRAME, 3.003, 0.021);
        EXPECT_NEAR((back[k] - deepest[k]) * GameRig::FRAME, 3.003, 0.021);
        // 0.333 of the stroke a second: 166.5 in 2 s.
        EXPECT_NEAR(sink[k], 166.5f, 0.02f);
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave3DescendingGroups, TheBarriersLeaveUnshotMoreThanTwoSecondsAfterTheLastBirdThenTheWaveEnds) {
    WaveHarness wave(90);
    ASSERT_TRUE(wave.build());
    GameController* gs = wave.serverController();
    const EngineBuilt b = findEngine(gs);
    ASSERT_EQ(b.birds.size(), 3u);
    // Every bird shot in one frame from the server.
    int kills = 0;
    wave.onServer([&] {
        for (const std::vector<Enemy*>& birds : b.birds)
            for (Enemy* bird : birds) {
                // Shows what keeps the wave going: each bird blocks its end, unlike the barriers.
                EXPECT_TRUE(bird->bBlocksWaveEnd);
                // The damage is set far above what a bird can take, so one hit has to be enough
                // for chicks and chickens alike.
                bird->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
                // Counts a bird only if the hit made it ask for its removal; one that survived
                // would show as fewer than 60.
                kills += bird->bDestroyRequested ? 1 : 0;
            }
    });
    EXPECT_EQ(kills, 60);
    // Taken after the kills, so the later comparison shows that the leaving barriers pay nothing.
    const int32_t scoreAfterKills = wave.serverScore();
    int frame = 0;
    // Runs until the first frame without a single barrier, so frame ends up as the time they
    // stayed. The cap is 200 frames, or 4 s.
    for (; frame < 200 && WaveHarness::countLayers(*wave.server).count("_a6f0d84f"); ++frame) {
        // As long as any barrier is there, all eight must be: they go within one frame, not one
        // after another.
        ASSERT_EQ(WaveHarness::countLayers(*wave.server)["_a6f0d84f"], 8) << frame;
        engineStepSheltered(wave, 1);
        // Relies on the order of the controller states: anything below GC_WAVEEND means that the
        // wave has not ended while the barriers are being waited for.
        ASSERT_LT(gs->state, GC_WAVEEND) << frame;
    }
    // Together with the next line this allows 101 to 109 frames of 0.02 s.
    EXPECT_GT(frame * GameRig::FRAME, 2.0);
    EXPECT_LT(frame * GameRig::FRAME, 2.2);
    ASSERT_TRUE(wave.playUntilEnd(false, 100));
    EXPECT_EQ(wave.serverScore(), scoreAfterKills);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
