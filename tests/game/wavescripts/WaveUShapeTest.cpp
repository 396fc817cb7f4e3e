// The arching ribbons at index 63: three flights, one at a time, of two
// 12 x 2 ribbons that rise on either side, cross over the centre and dive
// out on the other side, with more chickens each flight; a safe ring under
// the arches in the intro.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezierOffset.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Borrowed pointers into the server's tree, valid while the flight exists. Both ribbons of a
// flight share the one flock, so birds holds the 24 of ribbon 0 followed by the 24 of ribbon 1.
struct Flight {
    EnemyGroup* flight = nullptr;
    EnemyGroup* flock = nullptr;
    std::vector<HelperGrid*> ribbons;
    std::vector<Enemy*> birds;
};

// Works without asserting: unless the enemies layer holds a single GroupFirstN, *queue is null and
// the list empty. Flights still in the reserve are included, so the later ones can be checked
// before they are let in.
std::vector<Flight> findFlights(GameController* gc, GroupFirstN** queue) {
    std::vector<Flight> out;
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    *queue = top.size() == 1 ? dynamic_cast<GroupFirstN*>(top[0]) : nullptr;
    if (!*queue) return out;
    for (OqaBase* o : WaveTree::members(*queue, (*queue)->pReserve.get())) {
        Flight f;
        f.flight = dynamic_cast<EnemyGroup*>(o);
        const std::vector<OqaBase*> parts = WaveTree::children(o);
        // The flock must be the flight's first child, while the ribbons are gathered by type in
        // child order. That order decides which one counts as ribbon 0, rising on the left.
        if (!parts.empty()) f.flock = dynamic_cast<EnemyGroup*>(parts[0]);
        f.ribbons = WaveTree::childrenOf<HelperGrid>(o);
        if (f.flock)
            for (OqaBase* bird : WaveTree::children(f.flock)) f.birds.push_back(dynamic_cast<Enemy*>(bird));
        out.push_back(f);
    }
    return out;
}

}  // namespace

// Nothing here depends on random draws, so knots, counts and the chicken pattern are compared with
// fixed values.
TEST(WaveUShape, BuildsThreeFlightsOfTwoArchingRibbonsWithMoreChickensEachFlight) {
    WaveHarness wave(63);
    ASSERT_TRUE(wave.build());
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0x942f5d99u);
        EXPECT_EQ(w->introLine2, 1509);
        EXPECT_TRUE(w->bCleanSweep);
        EXPECT_EQ(w->zoom, 1.0f);
    }
    GroupFirstN* queue = nullptr;
    const std::vector<Flight> flights = findFlights(wave.serverController(), &queue);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->numberN, 1);
    ASSERT_EQ(flights.size(), 3u);
    // Ribbon j's arch on the 800 x 480 field: rising at x -300 (j = 0) or
    // 300, crossing (0, 120), diving out on the other side.
    struct Knot {
        Vector at, control;
    };
    // Ribbon 1 is ribbon 0 with x negated, in positions and controls alike. The controls point
    // along the travel: up on the rising side, sideways over the crest, down on the far side. At
    // the two ends they have length 1 and give hardly any bend, against 200 at the knots between.
    const Knot arches[2][5] = {
        {{{-300.0f, -607.2f, 0.0f}, {0.0f, 1.0f, 0.0f}},
         {{-300.0f, -276.0f, 0.0f}, {0.0f, 200.0f, 0.0f}},
         {{0.0f, 120.0f, 0.0f}, {200.0f, 0.0f, 0.0f}},
         {{300.0f, -276.0f, 0.0f}, {0.0f, -200.0f, 0.0f}},
         {{300.0f, -607.2f, 0.0f}, {0.0f, -1.0f, 0.0f}}},
        {{{300.0f, -607.2f, 0.0f}, {0.0f, 1.0f, 0.0f}},
         {{300.0f, -276.0f, 0.0f}, {0.0f, 200.0f, 0.0f}},
         {{0.0f, 120.0f, 0.0f}, {-200.0f, 0.0f, 0.0f}},
         {{-300.0f, -276.0f, 0.0f}, {0.0f, -200.0f, 0.0f}},
         {{-300.0f, -607.2f, 0.0f}, {0.0f, -1.0f, 0.0f}}},
    };
    // Chickens where column plus row divides by 4, 3, 2.
    const int chickens[3] = {12, 16, 24};
    // Worked from (column + row) % 4 == 0: row 0 gives columns 0, 4 and 8, row 1 gives 3, 7 and
    // 11. That is 6 in a ribbon and 12 in the flight.
    const std::set<std::pair<int, int>> flight0Chickens = {{0, 0}, {4, 0}, {8, 0}, {3, 1}, {7, 1}, {11, 1}};
    for (size_t i = 0; i < flights.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "flight " << i);
        const Flight& f = flights[i];
        ASSERT_TRUE(f.flight && f.flock);
        ASSERT_EQ(f.ribbons.size(), 2u);
        // Two ribbons of 12 x 2 knots make 48. The assertion also keeps the index into birds
        // within bounds.
        ASSERT_EQ(f.birds.size(), 48u);
        int made = 0;
        for (size_t j = 0; j < 2; ++j) {
            SCOPED_TRACE(testing::Message() << "ribbon " << j);
            const HelperGrid* g = f.ribbons[j];
            EXPECT_EQ(g->knotsX, 12);
            EXPECT_EQ(g->knotsY, 2);
            // Eleven gaps of 50 between 12 columns; the height of 100 is the single gap between
            // the 2 rows.
            EXPECT_EQ(g->gridWidth, 550.0f);
            EXPECT_EQ(g->gridHeight, 100.0f);
            // Both lattices serve the same flock, which is why the birds of the two ribbons have
            // to be told apart by their index and their glue.
            EXPECT_EQ(g->servedGroup.get(), f.flock);
            EXPECT_EQ(g->navigator->orientation, 0);
            const std::vector<NavCommand*> steps = WaveTree::childrenOf<NavCommand>(g->navigator.get());
            ASSERT_EQ(steps.size(), 2u);
            const auto* arch = dynamic_cast<const NavGotoBezierOffset*>(steps[0]);
            ASSERT_NE(arch, nullptr);
            EXPECT_NE(dynamic_cast<NavKill*>(steps[1]), nullptr);
            EXPECT_TRUE(arch->bTimeBased);
            // Time-based, so this is the share of the arch flown per second: 1 / 24, or 24 s from
            // end to end. The crest test further down relies on this value.
            EXPECT_EQ(arch->speed, 0.0416667f);
            EXPECT_EQ(arch->curveEasing, 11);
            EXPECT_EQ(arch->offCenterInterpolation, 1);
            EXPECT_EQ(arch->offCenterStart, 0.5f);
            EXPECT_EQ(arch->offCenterStop, 0.5f);
            ASSERT_EQ(arch->path.getSegmentCount(), 4);
            for (int k = 0; k < 5; ++k) {
                Vector at, control;
                arch->path.getKnot(k, &at, &control);
                EXPECT_EQ(at.x, arches[j][k].at.x) << k;
                // Heights such as -607.2 have no exact float form, so y gets a rounding tolerance
                // while the whole-numbered x is compared exactly.
                EXPECT_FLOAT_EQ(at.y, arches[j][k].at.y) << k;
                EXPECT_EQ(at.z, 0.0f) << k;
                EXPECT_EQ(control.x, arches[j][k].control.x) << k;
                EXPECT_EQ(control.y, arches[j][k].control.y) << k;
            }
            for (int c = 0; c < 12; ++c)
                for (int r = 0; r < 2; ++r) {
                    SCOPED_TRACE(testing::Message() << "knot " << c << "," << r);
                    // Birds run ribbon by ribbon, then column by column, with the row changing
                    // fastest: ribbon 1, column 3, row 1 is 24 + 3 * 2 + 1 = 31.
                    Enemy* bird = f.birds[j * 24 + static_cast<size_t>(c * 2 + r)];
                    // The cast doubles as the question whether this knot holds a chicken; where it
                    // gives null, the bird must have the chick's class id.
                    const auto* chicken = dynamic_cast<Razizor*>(bird);
                    if (chicken) {
                        ++made;
                        EXPECT_EQ(chicken->getRuntimeClass()->classID, 0x1fba92f5u);
                        EXPECT_EQ(chicken->bodyStyle, 0);
                        EXPECT_EQ(chicken->bodyFrame, 0);
                        EXPECT_EQ(chicken->lookMode, 2);
                    } else {
                        EXPECT_EQ(bird->getRuntimeClass()->classID, 0x04f73d02u);
                    }
                    if (i == 0) {
                        // The same set serves both ribbons: the pattern follows the knot indices
                        // and is not mirrored along with the path.
                        EXPECT_EQ(chicken != nullptr, flight0Chickens.count({c, r}) == 1);
                    }
                    // The last flight a chessboard.
                    if (i == 2) {
                        EXPECT_EQ(chicken != nullptr, (c + r) % 2 == 0);
                    }
                    const NavGlueToGrid* glue = WaveTree::command<NavGlueToGrid>(bird->navigator.get());
                    ASSERT_NE(glue, nullptr);
                    // Ties the first 24 birds to ribbon 0 and the rest to ribbon 1, which the
                    // shared flock cannot show.
                    EXPECT_EQ(glue->pGrid.get(), g);
                    EXPECT_EQ(glue->knotX, c);
                    EXPECT_EQ(glue->knotY, r);
                    EXPECT_FALSE(glue->bUseLocalCoordinates);
                }
        }
        // For the middle flight this total is the sole check on the pattern: columns 0, 3, 6, 9
        // and 2, 5, 8, 11 make 8 a ribbon, 16 in all.
        EXPECT_EQ(made, chickens[i]);
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Enters the wave's setup state directly instead of building the wave, because the ring belongs to
// the intro. The state is changed on the server and the result is looked for on the client a few
// frames later.
TEST(WaveUShape, TheIntroShowsASafeRingUnderTheArchesOnClients) {
    WaveHarness wave(63);
    GameController* gs = wave.serverController();
    wave.onServer([&] {
        gs->setWave(63);
        gs->gotoState(GC_WAVESETUP, 0);
    });
    wave.step(3);
    GameController* gc = wave.clientController();
    ASSERT_NE(gc, nullptr);
    // The server's back effects layer must stay empty: the ring is made on the client and is not
    // an object the server holds too.
    EXPECT_EQ(gs->getLayer(LAYER_EFFECTS_BACK)->firstChild, nullptr);
    std::vector<const SafeZoneStrip*> rings;
    // The layer is an intrusive list of BasicLink, so each link is first cast down to Renderable
    // and then tested for being a strip; other effects are passed over.
    for (BasicLink* link = gc->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
        if (const auto* ring = dynamic_cast<const SafeZoneStrip*>(static_cast<const Renderable*>(link)))
            rings.push_back(ring);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->position.x, 0.0f);
    // Nine tenths of the half-height of 240 below the centre, on the axis between the two ribbons.
    EXPECT_EQ(rings[0]->position.y, -216.0f);
    EXPECT_EQ(rings[0]->position.z, 0.0f);
}

// Samples both ribbons of the first flight frame by frame and keeps the closest approach to the
// crest. No bird is shot, so the timing comes from the path alone.
TEST(WaveUShape, BothRibbonsCrossTheCrestTogetherHalfWayThrough) {
    WaveHarness wave(63);
    ASSERT_TRUE(wave.build());
    GroupFirstN* queue = nullptr;
    const std::vector<Flight> flights = findFlights(wave.serverController(), &queue);
    ASSERT_EQ(flights.size(), 3u);
    // Ids are kept instead of pointers because the ribbons end in a NavKill and may be gone before
    // the loop is over.
    const int32_t uids[2] = {flights[0].ribbons[0]->objectUID, flights[0].ribbons[1]->objectUID};
    // Where and when each ribbon came nearest to (0, 120).
    float nearest[2] = {1e9f, 1e9f};
    int when[2] = {-1, -1};
    for (int frame = 0; frame < 1300; ++frame) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
        for (int j = 0; j < 2; ++j) {
            const HelperGrid* g = GameRig::twin<HelperGrid>(wave.server, uids[j]);
            // A ribbon that no longer exists is skipped and keeps the nearest approach recorded so
            // far.
            if (!g) continue;
            const Vector p = g->navigator->position;
            const float d = std::hypot(p.x, p.y - 120.0f);
            // The strict comparison keeps the first frame among equal distances. A ribbon that was
            // never found stays at 1e9 and fails the distance check below.
            if (d < nearest[j]) {
                nearest[j] = d;
                when[j] = frame;
            }
        }
    }
    EXPECT_LT(nearest[0], 10.0f);
    EXPECT_LT(nearest[1], 10.0f);
    // With the two at most a frame apart, checking the first against the clock covers the second
    // as well.
    EXPECT_LE(std::abs(when[0] - when[1]), 1);
    // Half of the 24 s arch.
    EXPECT_NEAR(when[0] * GameRig::FRAME, 12.0, 0.5);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// 144 is 3 flights of 48 birds. One survivor must lower the kill count by one and cost the bonus,
// yet still let the wave end with empty layers.
TEST(WaveUShape, TheCleanSweepPaysOnlyWhenAllHundredAndFortyFourWereShot) {
    struct Case {
        bool bSpareOne;
        int kills;
        bool bPaid;
    };
    for (const Case& c : {Case{false, 144, true}, Case{true, 143, false}}) {
        SCOPED_TRACE(c.bSpareOne ? "one carried off" : "all shot");
        WaveHarness wave(63);
        ASSERT_TRUE(wave.build());
        GroupFirstN* queue = nullptr;
        const std::vector<Flight> flights = findFlights(wave.serverController(), &queue);
        ASSERT_EQ(flights.size(), 3u);
        // Bird 5 is column 2, row 1 of ribbon 0, a chick, as 2 + 1 is odd. Being in the last
        // flight, it keeps no later flight waiting while it flies out. It must be registered
        // before the killing starts.
        if (c.bSpareOne) wave.spared.insert(flights[2].birds[5]->objectUID);
        ASSERT_TRUE(wave.killUntilEnd(4000));
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}
