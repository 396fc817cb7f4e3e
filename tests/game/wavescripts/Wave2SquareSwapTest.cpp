// The swapping squares at index 10: two 7 x 7 lattices in the upper half
// turn the opposite ways a quarter turn every 4 s after a still 4 s; the
// outer enemies change stations every 5 s, across to the other lattice or
// across their own lattice's diagonal; each centre holds a chick saucer
// boxed in by four barriers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObject.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A2.h"
#include "game/enemies/Chick.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/AnyDrawAllowed.h"
#include "support/GameRig.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// What findSwap gathers from the enemy layer for the tests: lattices and knots share one index, so
// knots[q] belongs to lattices[q], while inOrder keeps each enemy in the layer's child order. The
// pointers are borrowed from the running wave, so read them only while the objects still stand.
struct SwapBuilt {
    std::vector<HelperGrid*> lattices;
    // Per lattice, its enemies by knot (column, row), from their first station.
    std::vector<std::map<std::pair<int32_t, int32_t>, Enemy*>> knots;
    std::vector<Enemy*> inOrder;
};

// The navigator's commands in order: the running one (when it is not
// among the queued), then the queued ones.
std::vector<NavCommand*> swapCommands(const Navigator* navigator) {
    std::vector<NavCommand*> out;
    // The static_cast does no check, so this relies on every child of a navigator being a command.
    for (OqaBase* o : WaveTree::children(navigator)) out.push_back(static_cast<NavCommand*>(o));
    NavCommand* running = navigator->currentCommand.get();
    // A running command missing from the children goes to the front, which keeps the list in
    // playing order. The station checks need this, since they take glue[1] as the second station.
    if (running && std::find(out.begin(), out.end(), running) == out.end()) out.insert(out.begin(), running);
    return out;
}

// Sorts one pass over the enemy layer into lattices, knots and creation order. A lattice has to
// come before the enemies glued to it, because each enemy is matched only against the lattices met
// so far; one that came too early would be in inOrder but in no knot map.
SwapBuilt findSwap(GameController* gc) {
    SwapBuilt b;
    for (OqaBase* o : WaveTree::children(gc->getLayer(LAYER_ENEMIES))) {
        if (auto* lattice = dynamic_cast<HelperGrid*>(o)) {
            b.lattices.push_back(lattice);
            continue;
        }
        auto* e = dynamic_cast<Enemy*>(o);
        if (!e) continue;
        // Recorded before the glue is looked up, so an enemy without a station still counts
        // towards the ninety.
        b.inOrder.push_back(e);
        const auto* glue = WaveTree::command<NavGlueToGrid>(e->navigator.get());
        if (!glue) continue;
        for (size_t q = 0; q < b.lattices.size(); ++q) {
            if (b.knots.size() <= q) b.knots.resize(q + 1);
            // A second enemy on the same knot would replace the first here, so a doubled knot
            // shows up as a map with fewer than 45 entries.
            if (glue->pGrid.get() == b.lattices[q]) b.knots[q][{glue->knotX, glue->knotY}] = e;
        }
    }
    return b;
}

// Steps the wave until its clock reaches an absolute time, so callers add their own start. It may
// stop up to one step late, and does nothing when that time has already passed. The ships are
// sheltered anew before each step.
void playSwapTo(WaveHarness& wave, double seconds) {
    while (wave.time < seconds) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

}  // namespace

// Checks the wave as it stands right after the build, before any step: the counts first, then each
// lattice with its turning steps and occupants, and last the stations queued on every glued enemy.
TEST(Wave2SquareSwap, BuildsTwoTurningLatticesAndNinetyEnemiesWithTheirStations) {
    WaveHarness wave(10);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xd30b4e51u);
    EXPECT_EQ(w->introLine2, 1442);
    EXPECT_FALSE(w->bCleanSweep);
    EXPECT_EQ(w->zoom, 1.0f);
    // The counts add up to 92, the two lattices and ninety enemies. They are twice what the loop
    // below finds on one lattice: 11 chickens, 29 chicks, 1 saucer and 4 barriers.
    EXPECT_EQ(wave.countsAfterBuild,
              (WaveHarness::Counts{
                  {"_65229cc6", 2}, {"_1fba92f5", 22}, {"_04f73d02", 58}, {"_52b86fcf", 2}, {"_a6f0d82f", 8}}));
    const SwapBuilt b = findSwap(wave.serverController());
    // Both sizes are asserted, not just expected, because the loops below index lattices and knots
    // with 0 and 1.
    ASSERT_EQ(b.lattices.size(), 2u);
    ASSERT_EQ(b.knots.size(), 2u);
    // Target angles for the four steps, a quarter turn apart and mirrored in sign between the
    // lattices. They run on past pi without wrapping, so the third turn ends at 3 pi/2 and not at
    // -pi/2.
    const float turns[2][4] = {{0.0f, 1.5707964f, 3.1415927f, 4.712389f}, {0.0f, -1.5707964f, -3.1415927f, -4.712389f}};
    for (size_t q = 0; q < 2; ++q) {
        SCOPED_TRACE(testing::Message() << "lattice " << q);
        const HelperGrid* lattice = b.lattices[q];
        EXPECT_EQ(lattice->knotsX, 7);
        EXPECT_EQ(lattice->knotsY, 7);
        // Seven knots span six gaps, so 300 units put neighbouring knots 50 apart.
        EXPECT_EQ(lattice->gridWidth, 300.0f);
        EXPECT_EQ(lattice->gridHeight, 300.0f);
        EXPECT_TRUE(lattice->bColumnMajorHeadings);
        EXPECT_FALSE(lattice->bInvertHeadings);
        EXPECT_FALSE(lattice->bBoundToGroup);
        const Navigator* nav = lattice->navigator.get();
        EXPECT_EQ(nav->loopMode, 2);
        const float x = q == 0 ? -266.4f : 266.4f;
        // At its place; the four turning steps queued after the jump's hold.
        EXPECT_NEAR(nav->position.x, x, 0.01f);
        EXPECT_EQ(nav->position.y, 120.0f);
        std::vector<const NavStatic*> steps;
        for (OqaBase* o : WaveTree::children(nav))
            if (const auto* step = dynamic_cast<const NavStatic*>(o)) steps.push_back(step);
        ASSERT_EQ(steps.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const NavStatic* step = steps[i];
            EXPECT_NEAR(step->targetPosition.x, x, 0.01f) << i;
            EXPECT_EQ(step->targetPosition.y, 120.0f) << i;
            EXPECT_FLOAT_EQ(step->targetAngle, turns[q][i]) << i;
            EXPECT_EQ(step->duration, 4.0) << i;
            EXPECT_EQ(step->influenceInterpolation, 6) << i;
            EXPECT_EQ(step->influenceRate, 0.25f) << i;
        }
        // 45 knots: all but the central block's four corners.
        const auto& knots = b.knots[q];
        EXPECT_EQ(knots.size(), 45u);
        for (const auto& empty :
             {std::make_pair(2, 2), std::make_pair(2, 4), std::make_pair(4, 2), std::make_pair(4, 4)})
            EXPECT_EQ(knots.count(empty), 0u) << empty.first << ", " << empty.second;
        // Each knot with its expected body frame. All eleven fit 24 + column + 2 * row: (2, 5)
        // gives 24 + 2 + 10 = 36.
        const std::pair<std::pair<int32_t, int32_t>, int32_t> chickens[] = {
            {{0, 0}, 24}, {{0, 2}, 28}, {{0, 4}, 32}, {{0, 6}, 36}, {{2, 1}, 28}, {{4, 0}, 28},
            {{2, 5}, 36}, {{6, 1}, 32}, {{6, 3}, 36}, {{4, 6}, 40}, {{6, 5}, 40}};
        for (const auto& [knot, frame] : chickens) {
            SCOPED_TRACE(testing::Message() << "chicken (" << knot.first << ", " << knot.second << ")");
            ASSERT_EQ(knots.count(knot), 1u);
            const auto* bird = dynamic_cast<const Razizor*>(knots.at(knot));
            ASSERT_NE(bird, nullptr);
            // The cast above would also accept a class derived from Razizor; comparing the class
            // record pins the exact class.
            EXPECT_EQ(bird->getRuntimeClass(), &Razizor::classRecord);
            EXPECT_EQ(bird->bodyStyle, 0);
            EXPECT_EQ(bird->bodyFrame, frame);
            EXPECT_EQ(bird->lookMode, 2);
            EXPECT_EQ(bird->navigator->orientation, 1);
        }
        ASSERT_EQ(knots.count({3, 3}), 1u);
        EXPECT_EQ(knots.at({3, 3})->getRuntimeClass(), &UfoSaucerChick::classRecord);
        EXPECT_EQ(knots.at({3, 3})->navigator->orientation, 0);
        // The four knots next to the saucer at (3, 3), each with its own angle offset; the offsets
        // lie a quarter turn apart, one for each side of the box.
        const std::pair<std::pair<int32_t, int32_t>, float> barriers[] = {
            {{2, 3}, 1.5707964f}, {{4, 3}, -1.5707964f}, {{3, 2}, 0.0f}, {{3, 4}, 3.1415927f}};
        for (const auto& [knot, offset] : barriers) {
            SCOPED_TRACE(testing::Message() << "barrier (" << knot.first << ", " << knot.second << ")");
            ASSERT_EQ(knots.count(knot), 1u);
            const auto* barrier = dynamic_cast<const Barrier5A2*>(knots.at(knot));
            ASSERT_NE(barrier, nullptr);
            EXPECT_FALSE(barrier->bAnchored);
            EXPECT_EQ(barrier->scale.x, 1.0f);
            EXPECT_EQ(barrier->bendAngle, 0.7853982f);
            EXPECT_EQ(barrier->angleOffset, offset);
            EXPECT_TRUE(barrier->bLeavesAtWaveEnd);
            EXPECT_FALSE(barrier->bBlocksWaveEnd);
        }
        int chicks = 0;
        for (const auto& [knot, e] : knots) chicks += e->getRuntimeClass() == &Chick::classRecord ? 1 : 0;
        // With the 11 chickens, the saucer and the 4 barriers on other knots, 29 chicks fill up
        // the 45, so nothing else can be on the lattice.
        EXPECT_EQ(chicks, 29);
    }
    // Stations: the first on the own knot; the second across for even
    // c + r, mirrored for odd; none for the central block.
    struct Station {
        size_t q;
        int32_t c, r;
        int lattice;  // of the second station; -1: none
        int32_t c2, r2;
    };
    // Samples of each case: (1, 1) has an even sum and goes to (1, 1) of the other lattice; (5, 6)
    // has an odd sum and goes to (6, 5) of its own; (3, 3) lies in the central block and stays.
    const Station stations[] = {
        {0, 0, 0, 1, 0, 0}, {0, 6, 6, 1, 6, 6}, {1, 1, 1, 0, 1, 1},  {0, 1, 0, 0, 0, 1},  {0, 3, 0, 0, 0, 3},
        {1, 5, 6, 1, 6, 5}, {1, 2, 1, 1, 1, 2}, {0, 3, 3, -1, 0, 0}, {1, 2, 3, -1, 0, 0}, {0, 3, 4, -1, 0, 0},
    };
    int glues = 0, twoStations = 0;
    for (size_t q = 0; q < 2; ++q)
        for (const auto& [knot, e] : b.knots[q]) {
            int n = 0;
            for (NavCommand* command : swapCommands(e->navigator.get())) {
                if (const auto* glue = dynamic_cast<const NavGlueToGrid*>(command)) {
                    EXPECT_EQ(glue->duration, 5.0);
                    EXPECT_EQ(glue->influenceInterpolation, 6);
                    EXPECT_EQ(glue->influenceRate, 0.25f);
                    EXPECT_FALSE(glue->bUseLocalCoordinates);
                    ++n;
                }
            }
            glues += n;
            twoStations += n == 2 ? 1 : 0;
            EXPECT_EQ(e->navigator->loopMode, 2);
        }
    // Each lattice has 40 outer enemies with two stations and 5 central ones with one: 2 * (80 +
    // 5) = 170 glues, and 80 enemies that swap.
    EXPECT_EQ(glues, 170);
    EXPECT_EQ(twoStations, 80);
    for (const Station& s : stations) {
        SCOPED_TRACE(testing::Message() << "lattice " << s.q << " knot (" << s.c << ", " << s.r << ")");
        Enemy* e = b.knots[s.q].at({s.c, s.r});
        std::vector<const NavGlueToGrid*> glue;
        for (NavCommand* command : swapCommands(e->navigator.get()))
            if (const auto* g = dynamic_cast<const NavGlueToGrid*>(command)) glue.push_back(g);
        // Asserted so that glue[1] below exists whenever a second station is expected.
        ASSERT_EQ(glue.size(), s.lattice < 0 ? 1u : 2u);
        if (s.lattice < 0) continue;
        EXPECT_EQ(glue[1]->pGrid.get(), b.lattices[static_cast<size_t>(s.lattice)]);
        EXPECT_EQ(glue[1]->knotX, s.c2);
        EXPECT_EQ(glue[1]->knotY, s.r2);
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Replays the server's random sequence from the same seed and finds every start position in it,
// which proves both the range of the draws and their order and number.
TEST(Wave2SquareSwap, NinetyDrawsPlaceTheStartsAcrossTheWidthAboveTheTopEdge) {
    WaveHarness wave(10);
    // The seed has to be set before the build, since the build is what draws the starts.
    wave.onServer([&] { wave.server->getRoot()->seedRandom(11); });
    ASSERT_TRUE(wave.build());
    const SwapBuilt b = findSwap(wave.serverController());
    ASSERT_EQ(b.inOrder.size(), 90u);
    // The same generator from the same seed: the game flow draws a few
    // numbers before the build and each chicken two of its own; among them,
    // one draw in [0, 880) per enemy, in creation order.
    AnyDrawAllowed anyDraw;
    NetRandom same;
    same.seed(11);
    std::vector<float> starts;
    for (Enemy* e : b.inOrder) {
        const auto* start = WaveTree::command<NavStatic>(e->navigator.get());
        ASSERT_NE(start, nullptr);
        EXPECT_GE(start->targetPosition.x, -440.0f);
        EXPECT_LT(start->targetPosition.x, 440.0f);
        EXPECT_EQ(start->targetPosition.y, 276.0f);
        EXPECT_EQ(start->targetAngle, 1.5707964f);
        starts.push_back(start->targetPosition.x);
    }
    size_t found = 0;
    int first = -1, last = -1;
    // Each pass advances the generator by one draw and compares it only with the next start not
    // yet found, so 90 hits mean the starts were drawn in creation order. The limit of 200 ends
    // the search if a start never matches.
    for (int draw = 0; draw < 200 && found < starts.size(); ++draw)
        if (same.getF(880.0f) - 440.0f == starts[found]) {
            if (found++ == 0) first = draw;
            last = draw;
        }
    EXPECT_EQ(found, 90u);
    // From the first start to the last: 89 more starts and the other 21
    // chickens' two draws each, nothing else.
    EXPECT_EQ(last - first, 131);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Plays the wave and samples it at fixed times, checking the lattices' headings in between the
// enemies' station changes in a single run.
TEST(Wave2SquareSwap, LatticesTurnQuarterTurnsTheShortWayAndOuterBirdsSwapStationsEveryFiveSeconds) {
    WaveHarness wave(10);
    ASSERT_TRUE(wave.build());
    const SwapBuilt b = findSwap(wave.serverController());
    ASSERT_EQ(b.lattices.size(), 2u);
    // The sample times below count from the end of the build, not from zero on the wave's clock.
    const double start = wave.time;
    // Headings of L[0] (counter-clockwise) and L[1] (clockwise).
    struct Turn {
        double at;
        float heading[2];
    };
    // The first turn runs from 4 s to 8 s, so 6.0 falls halfway, at pi/4, and 8.05 just after its
    // end. At 16.05 the heading is 3 pi/2, written here as the equal angle -pi/2.
    const Turn turns[] = {
        {3.9, {0.0f, 0.0f}},
        {6.0, {0.7853982f, -0.7853982f}},
        {8.05, {1.5707964f, -1.5707964f}},
        {16.05, {-1.5707964f, 1.5707964f}},
        // From 3 pi/2 on to 0 (and from -3 pi/2): the short way, still turning
        // the same way.
        {18.0, {-0.7853982f, 0.7853982f}},
    };
    // Where a diagonal bird (0, 0) and an off-diagonal bird (1, 0) of L[0]
    // and the saucer (3, 3) stand: on which lattice's knot.
    Enemy* diagonal = b.knots[0].at({0, 0});
    Enemy* offDiagonal = b.knots[0].at({1, 0});
    Enemy* saucer = b.knots[0].at({3, 3});
    struct Stand {
        double at;
        size_t diagonalOn;
        std::pair<int32_t, int32_t> offDiagonalKnot;
    };
    // Each sample lies 0.1 s before a station change at 5, 10 or 15 s, when the enemy has had
    // nearly the whole station to reach its knot. The diagonal bird changes lattice and keeps its
    // knot; the other keeps its lattice and swaps (1, 0) with (0, 1).
    const Stand stands[] = {{4.9, 0, {1, 0}}, {9.9, 1, {0, 1}}, {14.9, 0, {1, 0}}};
    auto onKnot = [](const Enemy* e, HelperGrid* lattice, int32_t c, int32_t r) {
        // The knot is read at the moment of the check, so the expected place follows the lattice
        // as it turns.
        const Vector knot = lattice->getKnotPosition(c, r, nullptr, false);
        // The turning lattice's knot moves up to 3 units a frame; the next
        // candidate knot is 50 away.
        EXPECT_NEAR(e->position.x, knot.x, 6.0f);
        EXPECT_NEAR(e->position.y, knot.y, 6.0f);
    };
    size_t t = 0, s = 0;
    // Merges the two tables by time, as the wave can only be played forwards; both must stay in
    // ascending order. The samples are taken at 3.9, 4.9, 6.0, 8.05, 9.9, 14.9, 16.05 and 18.0 s.
    while (t < std::size(turns) || s < std::size(stands)) {
        // The size checks come before the comparison so that neither table is read past its end
        // once it is used up.
        const bool bTurn = t < std::size(turns) && (s == std::size(stands) || turns[t].at < stands[s].at);
        const double at = bTurn ? turns[t].at : stands[s].at;
        playSwapTo(wave, start + at);
        SCOPED_TRACE(testing::Message() << at << " s");
        if (bTurn) {
            for (size_t q = 0; q < 2; ++q) {
                const Navigator* nav = b.lattices[q]->navigator.get();
                // The remainder brings the difference into -pi to pi, so headings a full turn
                // apart count as equal: 3 pi/2 against -pi/2 gives 0.
                EXPECT_NEAR(std::remainder(nav->heading - turns[t].heading[q], 6.2831855f), 0.0f, 0.05f) << q;
                // The lattice must turn on the spot, so its position is checked along with every
                // heading.
                EXPECT_NEAR(nav->position.x, q == 0 ? -266.4f : 266.4f, 0.01f);
                EXPECT_EQ(nav->position.y, 120.0f);
            }
            ++t;
        } else {
            onKnot(diagonal, b.lattices[stands[s].diagonalOn], 0, 0);
            onKnot(offDiagonal, b.lattices[0], stands[s].offDiagonalKnot.first, stands[s].offDiagonalKnot.second);
            // The saucer has a single station, so it is expected on the same knot in all three
            // samples.
            onKnot(saucer, b.lattices[0], 3, 3);
            ++s;
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
