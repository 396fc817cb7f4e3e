// The quadrant wave (index 80) played in the wave harness: one rippling
// 12 x 6 lattice above the middle fills from its four quadrants, each
// sending six ever larger squads from its corner, one squad at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/BarrierSphere.h"
#include "game/enemies/Chick.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/Navigator.h"
#include "game/waves/Wave.h"
#include "support/RolePair.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Two tests read the tree that wave 80 builds on the server and compare it with tables of expected
// values. findQuadrants sorts that tree into vectors, so an enemy is addressed as
// members[quadrant][squad][member], and both tests start from it. The first checks the whole
// layout without stepping a frame of its own; the second steps frames, shoots the first sphere and
// watches which squad is released next. The struct holds plain pointers into the live tree,
// gathered once after the build, so they must not be followed once their enemy is gone.
struct QuadrantsBuilt {
    HelperGrid* lattice = nullptr;
    std::vector<GroupFirstN*> queues;
    // Per quadrant, its squads; per squad, its members in release order.
    std::vector<std::vector<GroupDelay*>> squads;
    std::vector<std::vector<std::vector<Enemy*>>> members;
};

// Expects five children in the enemy layer, the lattice first and a queue for each quadrant after
// it. Anything else ends the search early with what was gathered so far, so a caller must check
// lattice and the vector sizes before it indexes.
QuadrantsBuilt findQuadrants(GameController* gc) {
    QuadrantsBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    // The size test comes first, so with a wrong number of children the cast is skipped and
    // lattice stays null, which is how callers see the failure.
    if (top.size() != 5 || !(b.lattice = dynamic_cast<HelperGrid*>(top[0]))) return b;
    for (size_t i = 1; i < top.size(); ++i) {
        auto* queue = dynamic_cast<GroupFirstN*>(top[i]);
        if (!queue) return b;
        b.queues.push_back(queue);
        b.squads.emplace_back();
        b.members.emplace_back();
        // The listing covers squads still in the queue's reserve as well as the released one: six
        // are expected per queue although only the first has the queue as its parent.
        for (OqaBase* s : WaveTree::members(queue, queue->pReserve.get())) {
            auto* squad = dynamic_cast<GroupDelay*>(s);
            if (!squad) return b;
            b.squads.back().push_back(squad);
            b.members.back().emplace_back();
            // Squads are expected to hold enemies and nothing else, which the unchecked cast
            // relies on.
            for (OqaBase* m : WaveTree::members(squad, squad->pReserve.get()))
                b.members.back().back().push_back(static_cast<Enemy*>(m));
        }
    }
    return b;
}

// S sphere, M armoured, P pilot, C chicken, c chick.
char quadrantLetter(const Enemy* e) {
    // Compares the exact class record. A dynamic_cast to Razizor would also accept the armoured
    // and pilot kinds, which derive from it, and so could not tell M, P and C apart. An unexpected
    // class becomes '?', which then fails the comparison with the expected letters.
    const RuntimeClass* k = e->getRuntimeClass();
    if (k == &BarrierSphere::classRecord) return 'S';
    if (k == &RazizorMetal::classRecord) return 'M';
    if (k == &RazizorPilot::classRecord) return 'P';
    if (k == &Razizor::classRecord) return 'C';
    if (k == &Chick::classRecord) return 'c';
    return '?';
}

// shelterShips is repeated before every single frame, not just once per call, so this file
// advances the wave through here and not with wave.step directly.
void quadrantStep(WaveHarness& wave, int frames) {
    for (int i = 0; i < frames; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

using Knot = std::pair<int32_t, int32_t>;

// Finds the glue command even while the approach curve is still the current one, so a knot can be
// read straight after the build. Without such a command it gives (-1, -1), which lies outside the
// 12 x 6 lattice and so fails the column and row checks.
Knot knotOf(const Enemy* e) {
    const auto* hold = WaveTree::command<NavGlueToGrid>(e->navigator.get());
    return hold ? Knot{hold->knotX, hold->knotY} : Knot{-1, -1};
}

}  // namespace

TEST(WaveQuadrantReinforcements, FourQuadrantsQueueSixGrowingSquadsFromTheirCornersOntoOneRipplingLattice) {
    WaveHarness wave(80);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xf87f7457u);
    EXPECT_EQ(w->introLine2, 1497);
    EXPECT_FALSE(w->bCleanSweep);
    const QuadrantsBuilt b = findQuadrants(wave.serverController());
    const HelperGrid* lattice = b.lattice;
    ASSERT_NE(lattice, nullptr);
    EXPECT_EQ(lattice->knotsX, 12);
    EXPECT_EQ(lattice->knotsY, 6);
    EXPECT_EQ(lattice->gridWidth, 600.0f);
    EXPECT_EQ(lattice->gridHeight, 250.0f);
    EXPECT_TRUE(lattice->bColumnMajorHeadings);
    EXPECT_FALSE(lattice->bInvertHeadings);
    EXPECT_FALSE(lattice->bRadialGrid);
    EXPECT_FALSE(lattice->postEffectWaveLocal_bEnable);
    EXPECT_TRUE(lattice->postEffectRippleLocal_bEnable);
    EXPECT_FALSE(lattice->postEffectRippleLocal_bPositiveOnly);
    // The expected value is a quarter of pi. The cast brings the field down to float, so the
    // comparison is made at float precision.
    EXPECT_FLOAT_EQ(static_cast<float>(lattice->postEffectRippleLocal_timeFactor), 0.7853982f);
    EXPECT_EQ(lattice->postEffectRippleLocal_center.x, 0.0f);
    EXPECT_EQ(lattice->postEffectRippleLocal_center.y, -250.0f);
    EXPECT_EQ(lattice->postEffectRippleLocal_center.z, 0.0f);
    EXPECT_EQ(lattice->postEffectRippleLocal_amplitude, 50.0f);
    EXPECT_EQ(lattice->postEffectRippleLocal_waveLength, 100.0f);
    EXPECT_EQ(lattice->postEffectRippleLocal_decayDistance, -1.0f);
    // The command that placed the lattice has already finished: it is the previous command and
    // nothing is current, so the lattice stays at (0, 84).
    const NavCommand* stand = lattice->navigator->previousCommand.get();
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->targetPosition.x, 0.0f);
    EXPECT_EQ(stand->targetPosition.y, 84.0f);
    EXPECT_EQ(lattice->navigator->currentCommand.get(), nullptr);

    // Expected values for one quadrant. The entry point is the start of the curve, pullY the y of
    // its first control (x is 0) and arrivalX the x of its second (y is 0). The knots of squad 2
    // are listed in release order, of squad 5 just the first and last. columns and rows are what
    // all six squads cover together.
    struct Quadrant {
        float entryX, entryY, pullY, arrivalX;
        std::vector<Knot> squad2;
        Knot squad5First, squad5Last;
        std::set<int32_t> columns, rows;
    };
    // Left and right mirror each other with column c becoming 11 - c, so 5 turns into 6 and 0 into
    // 11. Rows are not mirrored in order: squad 5 runs from row 0 to 2 above and from 3 to 5
    // below, downwards in both halves.
    const Quadrant quadrants[4] = {
        // Upper left, upper right, lower left, lower right.
        {-440.0f, 276.0f, -400.0f, 100.0f, {{5, 1}, {4, 1}, {5, 2}, {4, 2}}, {5, 0}, {0, 2},
         {0, 1, 2, 3, 4, 5}, {0, 1, 2}},
        {440.0f, 276.0f, -400.0f, -100.0f, {{6, 1}, {7, 1}, {6, 2}, {7, 2}}, {6, 0}, {11, 2},
         {6, 7, 8, 9, 10, 11}, {0, 1, 2}},
        {-440.0f, -276.0f, 400.0f, 100.0f, {{5, 3}, {4, 3}, {5, 4}, {4, 4}}, {5, 3}, {0, 5},
         {0, 1, 2, 3, 4, 5}, {3, 4, 5}},
        {440.0f, -276.0f, 400.0f, -100.0f, {{6, 3}, {7, 3}, {6, 4}, {7, 4}}, {6, 3}, {11, 5},
         {6, 7, 8, 9, 10, 11}, {3, 4, 5}},
    };
    // The squads hold 1, 2, 4, 8, 12 and 18 enemies, 45 in all, while a quadrant has 6 x 3 = 18
    // knots. Squads therefore reuse knots that earlier ones held.
    const std::string kinds[6] = {"S", "MM", "PPPP", "CCCCCCCC", "cccccccccccc", "cccccccccccccccccc"};
    ASSERT_EQ(b.queues.size(), 4u);
    int enemies = 0;
    std::set<float> turns;
    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE(testing::Message() << "quadrant " << q);
        const Quadrant& e = quadrants[q];
        // With a limit of one, the queue keeps the next squad back until the current one is gone;
        // the second test plays this out.
        EXPECT_EQ(b.queues[q]->numberN, 1);
        ASSERT_EQ(b.squads[q].size(), 6u);
        std::set<int32_t> columns, rows;
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(testing::Message() << "squad " << k);
            const GroupDelay* squad = b.squads[q][k];
            EXPECT_EQ(squad->batchCount, 1);
            EXPECT_FALSE(squad->bForceSpawnIfEmpty);
            // Equal limits leave no random spread, so the members of a squad come exactly 0.1 s
            // apart.
            EXPECT_EQ(squad->separationDelayMin, 0.1);
            EXPECT_EQ(squad->separationDelayMax, 0.1);
            // Only the first squad is out of the queue's reserve.
            EXPECT_EQ(squad->getParentObject() == b.queues[q], k == 0);
            std::string seen;
            std::vector<Knot> knots;
            for (Enemy* m : b.members[q][k]) {
                ++enemies;
                seen += quadrantLetter(m);
                const Knot knot = knotOf(m);
                knots.push_back(knot);
                // Collected over all six squads and compared after the loop. Being sets, they
                // ignore the reuse of knots and show just the area covered.
                columns.insert(knot.first);
                rows.insert(knot.second);
                const auto* approach = WaveTree::command<NavGotoBezier>(m->navigator.get());
                const auto* hold = WaveTree::command<NavGlueToGrid>(m->navigator.get());
                ASSERT_NE(approach, nullptr);
                ASSERT_NE(hold, nullptr);
                EXPECT_EQ(hold->pGrid.get(), lattice);
                EXPECT_FALSE(hold->bUseLocalCoordinates);
                EXPECT_EQ(hold->influenceInterpolation, 2);
                EXPECT_EQ(hold->influenceRate, 1.0f);
                EXPECT_TRUE(approach->bTimeBased);
                // Half a curve per second for one second brings progress to 0.5, so the enemy
                // leaves the curve midway and the glue takes it the rest of the way.
                EXPECT_EQ(approach->speed, 0.5f);
                EXPECT_EQ(approach->duration, 1.0);
                Vector from, fromControl, to, toControl;
                // Knots 0 and 1 are read next, and they exist only if the path has its one
                // segment.
                ASSERT_EQ(approach->path.getSegmentCount(), 1);
                approach->path.getKnot(0, &from, &fromControl);
                approach->path.getKnot(1, &to, &toControl);
                EXPECT_EQ(std::make_pair(from.x, from.y), std::make_pair(e.entryX, e.entryY));
                EXPECT_EQ(std::make_pair(fromControl.x, fromControl.y), std::make_pair(0.0f, e.pullY));
                EXPECT_EQ(std::make_pair(toControl.x, toControl.y), std::make_pair(e.arrivalX, 0.0f));
                // The knot in the lattice's own frame (not raised by 84):
                // columns 600/11 apart from -300, rows 50 apart from +125,
                // the ripple's 50 on top.
                const float restX = -300.0f + 600.0f / 11.0f * static_cast<float>(knot.first);
                // Knot (5, 1), for example, rests at x = -300 + 5 x 54.545 = -27.27 and y = 125 -
                // 50 = 75.
                const float restY = 125.0f - 50.0f * static_cast<float>(knot.second);
                // The direction of the ripple's push depends on the knot, so only the distance is
                // bounded: the amplitude of 50, with 0.01 for rounding.
                EXPECT_LE(std::hypot(to.x - restX, to.y - restY), 50.01f) << knot.first << ", " << knot.second;
                if (const auto* sphere = dynamic_cast<const BarrierSphere*>(m)) {
                    EXPECT_EQ(sphere->anchor.get(), nullptr);
                    EXPECT_EQ(sphere->bendAngle, 0.0f);
                    EXPECT_GE(sphere->angleOffset, 0.0f);
                    // The upper bound is two pi as a float, so the offset is within one full turn,
                    // the end excluded.
                    EXPECT_LT(sphere->angleOffset, 6.2831855f);
                    EXPECT_FALSE(sphere->bLeavesAtWaveEnd);
                    EXPECT_TRUE(sphere->bBlocksWaveEnd);
                    // Equal angles would merge in the set, so its final size tells whether each
                    // sphere drew its own.
                    turns.insert(sphere->angleOffset);
                }
                if (const auto* chicken = dynamic_cast<const Razizor*>(m)) {
                    // Indexed by squad number less one: armoured in squad 1, pilots in 2, plain
                    // chickens in 3. The two assertions on k keep the index within the arrays.
                    const int32_t style[3] = {2, 1, 0}, frame[3] = {-12, -8, -4}, face[3] = {3, 1, 0};
                    ASSERT_GE(k, 1);
                    ASSERT_LE(k, 3);
                    EXPECT_EQ(chicken->bodyStyle, style[k - 1]);
                    EXPECT_EQ(chicken->bodyFrame, frame[k - 1]);
                    EXPECT_EQ(chicken->faceStyle, face[k - 1]);
                    EXPECT_EQ(chicken->lookMode, 2);
                }
            }
            // One comparison checks the number of members, their kinds and their order.
            EXPECT_EQ(seen, kinds[k]);
            if (k == 2) {
                EXPECT_EQ(knots, e.squad2);
            }
            if (k == 5) {
                ASSERT_EQ(knots.size(), 18u);
                EXPECT_EQ(knots.front(), e.squad5First);
                EXPECT_EQ(knots.back(), e.squad5Last);
            }
        }
        EXPECT_EQ(columns, e.columns);
        EXPECT_EQ(rows, e.rows);
    }
    // Four quadrants of 45.
    EXPECT_EQ(enemies, 180);
    // Four spheres, four draws.
    EXPECT_EQ(turns.size(), 4u);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// The pointers are gathered before any frame runs. The sphere of quadrant 0 is timed first and
// shot afterwards, because its death is what releases the next squad.
TEST(WaveQuadrantReinforcements, SquadsFlyInHalfACurveThenGlueOnAndAQuadrantWaitsForItsLastSquadToGo) {
    WaveHarness wave(80);
    ASSERT_TRUE(wave.build());
    const QuadrantsBuilt b = findQuadrants(wave.serverController());
    ASSERT_EQ(b.members.size(), 4u);
    Enemy* sphere = b.members[0][0][0];
    ASSERT_EQ(quadrantLetter(sphere), 'S');
    const Knot knot = knotOf(sphere);
    Navigator* nav = sphere->navigator.get();
    const auto* approach = WaveTree::command<NavGotoBezier>(nav);
    const auto* hold = WaveTree::command<NavGlueToGrid>(nav);
    ASSERT_NE(approach, nullptr);
    ASSERT_NE(hold, nullptr);
    // The curve runs for 1 s and stops half way; the glue then blends in over 1 s.
    int frame = 0, glued = -1, full = -1;
    float progressAtEnd = -1.0f;
    // The checks come before the step, so frame counts the steps already made. The limit of 150
    // frames is 3 s against the 2 s expected; a phase not reached leaves -1, which the assertions
    // below catch.
    for (; frame < 150 && full < 0; ++frame) {
        if (glued < 0 && nav->currentCommand.get() == hold) {
            glued = frame;
            progressAtEnd = approach->progress;
        }
        if (glued >= 0 && hold->influence >= 1.0f) full = frame;
        quadrantStep(wave, 1);
    }
    ASSERT_GE(glued, 0);
    ASSERT_GE(full, 0);
    // The tolerance is two frames of 0.02 s and a little for rounding, so 48 to 52 frames pass.
    EXPECT_NEAR(glued * GameRig::FRAME, 1.0, 0.041);
    // Within two frames of half a curve a second.
    EXPECT_NEAR(progressAtEnd, 0.5f, 0.021f);
    EXPECT_NEAR((full - glued) * GameRig::FRAME, 1.0, 0.041);
    // On its moving knot from then on.
    quadrantStep(wave, 10);
    // The lattice goes on rippling, so the knot is asked for its position now and not compared
    // with a stored one.
    const Vector at = b.lattice->getKnotPosition(knot.first, knot.second, nullptr, false);
    EXPECT_NEAR(sphere->position.x, at.x, 2.0f);
    EXPECT_NEAR(sphere->position.y, at.y, 2.0f);

    // Squad 1 waits while the sphere lives, in every quadrant.
    quadrantStep(wave, 50);
    // A further second has passed, far more than the 0.061 s a release may take below, so it is
    // the living sphere that holds the squad back.
    for (int q = 0; q < 4; ++q) EXPECT_NE(b.squads[q][1]->getParentObject(), b.queues[q]) << q;
    wave.onServer([&] { sphere->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
    // Its two members 0.1 s apart once quadrant 0's sphere is gone; the
    // other quadrants still wait.
    std::vector<Enemy*> pair = b.members[0][1];
    ASSERT_EQ(pair.size(), 2u);
    int out[2] = {-1, -1};
    // A member counts as released once its parent is the squad itself and no longer the reserve.
    // The loop ends with the second member, so if that one came first, out[0] would stay -1 and
    // fail the assertion.
    for (frame = 0; frame < 30 && out[1] < 0; ++frame) {
        quadrantStep(wave, 1);
        for (int i = 0; i < 2; ++i)
            if (out[i] < 0 && pair[i]->getParentObject() == b.squads[0][1]) out[i] = frame;
    }
    ASSERT_GE(out[0], 0);
    ASSERT_GE(out[1], 0);
    // frame is 0 after the first step, so the largest value allowed, 3, means four steps after the
    // shot.
    EXPECT_LE(out[0] * GameRig::FRAME, 0.061);
    EXPECT_NEAR((out[1] - out[0]) * GameRig::FRAME, 0.1, 0.021);
    for (int q = 1; q < 4; ++q) EXPECT_NE(b.squads[q][1]->getParentObject(), b.queues[q]) << q;
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;

    // Every blocker shot as it comes: 179 more, no clean sweep, nothing left.
    ASSERT_TRUE(wave.killUntilEnd());
    // Of the 180 enemies built, one sphere was shot by hand above.
    EXPECT_EQ(wave.kills, 179);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(RolePair::sameObjectMaps(*wave.server, *wave.client));
}
