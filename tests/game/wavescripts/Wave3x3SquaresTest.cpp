// The three-by-three wave played in the wave harness: ten squares of nine
// birds (armoured middle column) in one release group, each down onto a
// random place, a rest and out sideways, taking its survivors along; the
// clean sweep only when all ninety were shot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/RazizorMetal.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

struct SquaresBuilt {
    // Null unless it is the only object in the enemy layer; squares is then empty as well.
    GroupDelay* release = nullptr;
    struct Square {
        // The unit the release group hands out. It holds the inner group with the birds and,
        // beside it, the lattice they hang on.
        EnemyGroup* outer = nullptr;
        EnemyGroup* inner = nullptr;
        HelperGrid* lattice = nullptr;
        // Filled in tree order, column by column, so bird 4 is the one in the centre.
        std::vector<Enemy*> birds;
    };
    std::vector<Square> squares;
};

// Has to run before the first step for a full picture: squares that have left the field are no
// longer among the members, and the index of a square decides to which side it leaves.
SquaresBuilt findSquares(GameController* gc) {
    SquaresBuilt b;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    if (top.size() != 1 || !(b.release = dynamic_cast<GroupDelay*>(top[0]))) return b;
    for (OqaBase* o : WaveTree::members(b.release, b.release->pReserve.get())) {
        SquaresBuilt::Square s;
        s.outer = dynamic_cast<EnemyGroup*>(o);
        const std::vector<OqaBase*> parts = WaveTree::children(o);
        // The inner group comes first and the lattice second. With any other number of parts both
        // stay null, which the build test reports.
        if (parts.size() == 2) {
            s.inner = dynamic_cast<EnemyGroup*>(parts[0]);
            s.lattice = dynamic_cast<HelperGrid*>(parts[1]);
        }
        if (s.inner)
            for (OqaBase* bird : WaveTree::children(s.inner)) s.birds.push_back(dynamic_cast<Enemy*>(bird));
        // Added even when parts are missing, so that the number of squares and their even or odd
        // index stay right.
        b.squares.push_back(s);
    }
    return b;
}

// The commands still queued on a navigator, in order.
std::vector<NavCommand*> queued(const Navigator* navigator) {
    // A command that is already done is not in this list; the jump of a lattice has to be read
    // from previousCommand.
    return WaveTree::childrenOf<NavCommand>(navigator);
}

}  // namespace

TEST(Wave3x3Squares, BuildsTenSquaresOfNineBirdsOnSwayingLatticesInOneReleaseGroup) {
    WaveHarness wave(92);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xe258ff95u);
    EXPECT_EQ(w->zoom, 1.0f);
    EXPECT_TRUE(w->bCleanSweep);
    const SquaresBuilt b = findSquares(wave.serverController());
    ASSERT_NE(b.release, nullptr);
    EXPECT_EQ(b.release->batchCount, 1);
    // Lets the next square come early when nothing of the last one is left; the test of a square
    // shot out depends on it.
    EXPECT_TRUE(b.release->bForceSpawnIfEmpty);
    // The wait between two squares is drawn from 1 to 3 s.
    EXPECT_EQ(b.release->separationDelayMin, 1.0);
    EXPECT_EQ(b.release->separationDelayMax, 3.0);
    ASSERT_EQ(b.squares.size(), 10u);
    int chicks = 0, metal = 0;
    for (size_t s = 0; s < b.squares.size(); ++s) {
        SCOPED_TRACE(testing::Message() << "square " << s);
        const SquaresBuilt::Square& q = b.squares[s];
        ASSERT_NE(q.outer, nullptr);
        ASSERT_NE(q.inner, nullptr);
        ASSERT_NE(q.lattice, nullptr);
        const HelperGrid* g = q.lattice;
        EXPECT_EQ(g->knotsX, 3);
        EXPECT_EQ(g->knotsY, 3);
        EXPECT_EQ(g->gridWidth, 120.0f);
        EXPECT_EQ(g->gridHeight, 120.0f);
        EXPECT_TRUE(g->bColumnMajorHeadings);
        EXPECT_FALSE(g->bInvertHeadings);
        EXPECT_TRUE(g->postEffectWaveLocal_bEnable);
        EXPECT_FLOAT_EQ(static_cast<float>(g->postEffectWaveLocal_timeFactor), 6.2831855f);
        EXPECT_EQ(g->postEffectWaveLocal_amplitude, 20.0f);
        EXPECT_FLOAT_EQ(g->postEffectWaveLocal_cycles1, 0.7853982f);
        EXPECT_FLOAT_EQ(g->postEffectWaveLocal_cycles2, 0.7853982f);
        for (const MeshSkin::Pair& corner :
             {g->postEffectWaveLocal_intensityTL, g->postEffectWaveLocal_intensityTR,
              g->postEffectWaveLocal_intensityBL, g->postEffectWaveLocal_intensityBR}) {
            EXPECT_EQ(corner.x, 1.0f);
            EXPECT_EQ(corner.y, 0.25f);
        }
        // Ties the lattice to the group of its birds. The next test sees all nine disappear once
        // their lattice is removed.
        EXPECT_EQ(g->servedGroup.get(), q.inner);
        // Jumped to 324 above its place; down, a rest, out, removed.
        const Navigator* nav = g->navigator.get();
        EXPECT_EQ(nav->orientation, 0);
        const auto* jump = dynamic_cast<const NavStatic*>(nav->previousCommand.get());
        const std::vector<NavCommand*> steps = queued(nav);
        // Four steps are left after the jump, and the test stops on any other count because they
        // are taken by index below.
        ASSERT_EQ(steps.size(), 4u);
        auto* down = dynamic_cast<NavGotoPoint*>(steps[0]);
        auto* rest = dynamic_cast<NavDelay*>(steps[1]);
        auto* out = dynamic_cast<NavGotoPoint*>(steps[2]);
        ASSERT_TRUE(down && rest && out);
        EXPECT_NE(dynamic_cast<NavKill*>(steps[3]), nullptr);
        const float x = down->targetPoint.x, y = down->targetPoint.y;
        // The place is drawn, so only its range can be checked: the lower bound is included and
        // the upper one is not, for x as for y.
        EXPECT_GE(x, -300.0f);
        EXPECT_LT(x, 300.0f);
        EXPECT_GE(y, -60.0f);
        EXPECT_LT(y, 120.0f);
        ASSERT_NE(jump, nullptr);
        EXPECT_EQ(jump->targetPosition.x, x);
        // 324 is 1.35 times the half height of 240. At 100 units a second the way down to a y
        // between -60 and 120 takes from about 2.04 to 3.84 s.
        EXPECT_EQ(jump->targetPosition.y, 324.0f);
        EXPECT_EQ(jump->pAttachedFormation.get(), nullptr);
        for (const NavGotoPoint* leg : {down, out}) {
            EXPECT_FALSE(leg->bTimeBased);
            EXPECT_EQ(leg->speed, 100.0f);
            EXPECT_EQ(leg->pAttachedFormation.get(), nullptr);
        }
        EXPECT_EQ(rest->duration, 1.0);
        // Even squares leave to the left, odd ones to the right. 500 lies 100 beyond the field's
        // half width of 400, and the way there is between 200 and 800 units, so up to 8 s.
        EXPECT_EQ(out->targetPoint.x, s % 2 == 0 ? -500.0f : 500.0f);
        // The same y as the resting place, so the square leaves on a level line.
        EXPECT_EQ(out->targetPoint.y, y);
        // Column by column, top row first: chick, armoured, chick.
        ASSERT_EQ(q.birds.size(), 9u);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Column times three plus row: column 1, row 2 is bird 5. The armoured birds are
                // therefore 3, 4 and 5.
                Enemy* bird = q.birds[static_cast<size_t>(i * 3 + j)];
                SCOPED_TRACE(testing::Message() << "knot " << i << "," << j);
                if (i == 1) {
                    auto* m = dynamic_cast<RazizorMetal*>(bird);
                    ASSERT_NE(m, nullptr);
                    EXPECT_EQ(m->bodyStyle, 2);
                    EXPECT_EQ(m->bodyFrame, -2);
                    EXPECT_EQ(m->faceStyle, 3);
                    EXPECT_EQ(m->lookMode, 2);
                    ++metal;
                } else {
                    ASSERT_NE(dynamic_cast<Chick*>(bird), nullptr);
                    ++chicks;
                }
                const NavGlueToGrid* glue = WaveTree::command<NavGlueToGrid>(bird->navigator.get());
                ASSERT_NE(glue, nullptr);
                EXPECT_EQ(glue->pGrid.get(), g);
                EXPECT_EQ(glue->knotX, i);
                EXPECT_EQ(glue->knotY, j);
                EXPECT_FALSE(glue->bUseLocalCoordinates);
            }
    }
    // Six chicks and three armoured birds in each of ten squares.
    EXPECT_EQ(chicks, 60);
    EXPECT_EQ(metal, 30);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave3x3Squares, PlacesAreDrawnAndSquaresLeaveToAlternateSidesTakingTheirBirds) {
    WaveHarness wave(92);
    ASSERT_TRUE(wave.build());
    const SquaresBuilt b = findSquares(wave.serverController());
    ASSERT_EQ(b.squares.size(), 10u);
    // Twenty draws: no two squares share a place.
    std::vector<std::pair<float, float>> places;
    for (const SquaresBuilt::Square& q : b.squares) {
        // Read before the first step, while the way down is still the first queued command; once
        // it is done, another step would stand at index 0.
        const auto* down = dynamic_cast<NavGotoPoint*>(queued(q.lattice->navigator.get())[0]);
        places.emplace_back(down->targetPoint.x, down->targetPoint.y);
    }
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = i + 1; j < places.size(); ++j) EXPECT_NE(places[i], places[j]) << i << " " << j;
    // Squares 0 and 1 played through without a shot: where each lattice was
    // last seen and when its birds went.
    struct Track {
        // Only uids are kept for the play, since lattice and birds are destroyed during it.
        int32_t latticeUid;
        std::vector<int32_t> birdUids;
        Vector last;
        bool bRested = false;
        int goneFrame = -1;
    };
    std::vector<Track> tracked;
    for (int s = 0; s < 2; ++s) {
        Track t{b.squares[static_cast<size_t>(s)].lattice->objectUID, {}, Vector(), false, -1};
        for (Enemy* bird : b.squares[static_cast<size_t>(s)].birds) t.birdUids.push_back(bird->objectUID);
        tracked.push_back(t);
    }
    for (int frame = 0; frame < 2500 && tracked[1].goneFrame < 0; ++frame) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
        for (size_t s = 0; s < tracked.size(); ++s) {
            Track& t = tracked[s];
            const HelperGrid* g = GameRig::twin<HelperGrid>(wave.server, t.latticeUid);
            if (g) {
                // Overwritten in each frame the lattice exists, so after its removal this still
                // holds the last place it was seen.
                t.last = g->navigator->position;
                // Moving at 2 units a frame, a lattice could skip past this narrow window, but the
                // rest of 1 s keeps it on its place for about 50 frames.
                if (std::fabs(t.last.x - places[s].first) < 0.01f && std::fabs(t.last.y - places[s].second) < 0.01f)
                    t.bRested = true;
            } else if (t.goneFrame < 0) {
                t.goneFrame = frame;
            }
        }
    }
    for (size_t s = 0; s < tracked.size(); ++s) {
        SCOPED_TRACE(s);
        ASSERT_GE(tracked[s].goneFrame, 0);
        EXPECT_TRUE(tracked[s].bRested);
        // The last position seen may be a frame short of the target. A frame is 2 units at 100 a
        // second, so 3 is enough.
        EXPECT_NEAR(tracked[s].last.x, s == 0 ? -500.0f : 500.0f, 3.0f);
        EXPECT_NEAR(tracked[s].last.y, places[s].second, 0.01f);
    }
    // The birds went with their lattices, on both peers, without dying.
    wave.step(3);
    for (const Track& t : tracked)
        for (int32_t uid : t.birdUids) {
            EXPECT_EQ(GameRig::twin<Enemy>(wave.server, uid), nullptr);
            // The client has to have dropped the birds too; the three extra frames give it time to
            // follow the server.
            EXPECT_EQ(GameRig::twin<Enemy>(wave.client, uid), nullptr);
        }
    // Birds taken along by their lattice do not count as shot.
    EXPECT_EQ(wave.serverController()->getAwards().waveStats.enemiesKilled.get(), 0);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave3x3Squares, ASquareShotOutReleasesTheNextAtOnce) {
    WaveHarness wave(92);
    ASSERT_TRUE(wave.build());
    const SquaresBuilt b = findSquares(wave.serverController());
    ASSERT_EQ(b.squares.size(), 10u);
    const int32_t releaseUid = b.release->objectUID;
    // A square is out when its outer group has left the reserve.
    auto released = [&](size_t s) {
        // Looked up by uid, as the group may already be gone; without an object there is no holder
        // and the answer is false.
        const OqaBase* o = GameRig::twin<OqaBase>(wave.server, b.squares[s].outer->objectUID);
        const OqaBase* holder = o ? o->getParentObject() : nullptr;
        return holder && holder->objectUID == releaseUid;
    };
    int frame = 0;
    for (; frame < 100 && !released(0); ++frame) wave.step();
    ASSERT_TRUE(released(0));
    // The first square does not wait for a separation: it has to be out within 10 frames, or 0.2
    // s.
    EXPECT_LE(frame, 10);
    EXPECT_FALSE(released(1));
    // Square 0's nine birds shot together half a second later.
    wave.step(25);
    ASSERT_FALSE(released(1));
    std::vector<int32_t> birds;
    // The uids are collected first and the birds looked up again on the server at the moment of
    // the hit.
    for (Enemy* bird : b.squares[0].birds) birds.push_back(bird->objectUID);
    wave.onServer([&] {
        for (int32_t uid : birds)
            GameRig::twin<Enemy>(wave.server, uid)->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    // The next one at once, well inside the shortest separation of 1 s.
    int waited = 0;
    // Square 0 came out about 0.5 s ago, so the regular release is at least another 0.5 s away. A
    // release within 0.2 s can only come from the emptied field.
    for (; waited < 50 && !released(1); ++waited) wave.step();
    EXPECT_TRUE(released(1));
    EXPECT_LE(waited * GameRig::FRAME, 0.2);
    // The early release brings one square, not several.
    EXPECT_FALSE(released(2));
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave3x3Squares, TheCleanSweepPaysOnlyWhenAllNinetyWereShot) {
    struct Case {
        bool bSpareOne;
        int kills;
        bool bPaid;
    };
    // The same play twice: once with all 90 birds shot and once with a single one left to fly out.
    for (const Case& c : {Case{false, 90, true}, Case{true, 89, false}}) {
        SCOPED_TRACE(c.bSpareOne ? "one carried off" : "all shot");
        WaveHarness wave(92);
        ASSERT_TRUE(wave.build());
        const SquaresBuilt b = findSquares(wave.serverController());
        ASSERT_EQ(b.squares.size(), 10u);
        // An armoured chicken of the last square rides out with its lattice.
        if (c.bSpareOne) wave.spared.insert(b.squares[9].birds[4]->objectUID);
        // The cap of 4000 frames is 80 s. In the second case the wave cannot end before the spared
        // bird has left with its lattice.
        ASSERT_TRUE(wave.killUntilEnd(4000));
        EXPECT_EQ(wave.kills, c.kills);
        // One bird that gets away costs the whole bonus.
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
        // Neither a bird nor an empty group or lattice may be left on the server at the end.
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    }
}
