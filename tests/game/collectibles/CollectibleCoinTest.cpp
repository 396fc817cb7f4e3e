// Coins: the falling coin and the floating coin share one value table in
// two numberings, one sound and the coin statistics; the floating coin
// drifts at 10 units per second or more, or not at all, for a minute.
#include "game/collectibles/CollectibleCoin.h"

#include <gtest/gtest.h>

#include "PickupRig.h"
#include "app/Stats.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Context.h"
#include "game/collectibles/CollectibleFloatingCoin.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "support/ExpectVector.h"

namespace {

// The reference leads into the controller of the given role, so the same call reads the server's
// tally or the client's own, and a later read sees later counts.
Stats& coinStatsOf(NetRole* role) { return GameRig::controllerOf(role)->getAwards().waveStats; }

// A coin of either class at (x, y), made on the server.
Collectible* makeCoin(PickupRig& p, bool bFloating, int32_t type, float x, float y) {
    // Both classes come back as Collectible, so the caller can treat them alike. The floating coin
    // is given no velocity and stays where it is put, while the falling one may already have
    // dropped by the time the ship is sent to it.
    if (bFloating)
        return p.make<CollectibleFloatingCoin>(
            [&](CollectibleFloatingCoin* c) { c->construct(type, Vector(x, y), Vector(0, 0)); });
    return p.make<CollectibleCoin>([&](CollectibleCoin* c) { c->construct(type, Vector(x, y)); });
}

}  // namespace

// Three values times two classes make six runs, each in a rig of its own, so the statistics start
// from zero and the expected counts are exactly 0 or 1.
TEST(CollectibleCoin, ValueTableInBothNumberings) {
    struct Case {
        // The falling coin counts its types from 0 and the floating coin from 1, so type 1 is
        // worth 1000 points falling but 100 floating.
        int32_t fallingType, floatingType;
        int32_t points;
        float scale;
    };
    const Case cases[] = {{0, 1, 100, 0.6f}, {1, 2, 1000, 0.8f}, {2, 3, 10000, 1.0f}};
    for (const Case& c : cases) {
        for (bool bFloating : {false, true}) {
            // The trace number holds both loop variables: 1000 is the falling coin of 100 points,
            // 1001 the floating one.
            SCOPED_TRACE(c.points * 10 + bFloating);
            PickupRig p;
            p.rig.addDataSetStubs(10);
            auto* ding = dynamic_cast<Sound*>(p.rig.resources->find(L"coinSound", false));
            ASSERT_NE(ding, nullptr);
            PlayerInfo* ann = p.addPlayer(0);
            // The ship starts some 510 units from the coin with a circle of 60, so the first
            // checks see a coin that is spawned but not yet collected.
            ProbeShip* ship = p.addShip(ann, -300, 0, 60);
            p.rig.step(1);
            Collectible* coin = makeCoin(p, bFloating, bFloating ? c.floatingType : c.fallingType, 200, 100);
            p.rig.step(1);
            for (NetRole* role : {static_cast<NetRole*>(p.rig.server), static_cast<NetRole*>(p.rig.client)}) {
                // One objectUID names the coin on both peers, so the same lookup serves for either
                // role.
                auto* twin = GameRig::twin<Collectible>(role, coin->objectUID);
                ASSERT_NE(twin, nullptr);
                EXPECT_EQ(twin->points, c.points);
                // Compared exactly: the scale has to be the very float of the table on both peers,
                // not one that lost a bit on the way.
                EXPECT_EQ(twin->scale.x, c.scale);
                EXPECT_EQ(twin->scale.y, c.scale);
                EXPECT_EQ(twin->color, 0xff56d1fau);
                EXPECT_EQ(coinStatsOf(role).coinsSpawned.get(), 1);
                EXPECT_EQ(coinStatsOf(role).coinsCollected.get(), 0);
            }
            // The ship flies onto it: one coin taken, counted on every peer.
            p.rig.onServer([&] { GameObjectSetPositionRPC::send(ship, coin->position); });
            p.rig.step(3);
            for (NetRole* role : {static_cast<NetRole*>(p.rig.server), static_cast<NetRole*>(p.rig.client)}) {
                EXPECT_EQ(GameRig::twin<PlayerInfo>(role, ann->objectUID)->score, c.points);
                EXPECT_EQ(coinStatsOf(role).coinsCollected.get(), 1);
                // Still 1: taking the coin must not count as another spawn.
                EXPECT_EQ(coinStatsOf(role).coinsSpawned.get(), 1);
                EXPECT_EQ(PickupRig::countPickups(role), 0);
            }
            // Heard once, on the client, 1 to 1.3 times as fast.
            const std::vector<float> rates = p.rig.soundRates(ding);
            // An assertion, as rates[0] is read next; a second entry would mean the coin was heard
            // twice.
            ASSERT_EQ(rates.size(), 1u);
            EXPECT_GE(rates[0], 1.0f);
            EXPECT_LE(rates[0], 1.3f);
        }
    }
}

TEST(CollectibleFloatingCoin, SlowDriftsSpeedUpNoneStays) {
    struct Case {
        Vector given, expected;
    };
    // A slow drift keeps its direction and is stretched to speed 10: (0, -6) becomes (0, -10).
    // Zero has no direction to stretch and stays zero; (30, -40) has speed 50 and is left alone.
    const Case cases[] = {
        {{3, 0}, {10, 0}},
        {{0, -6}, {0, -10}},
        {{0, 0}, {0, 0}},
        {{30, -40}, {30, -40}},
    };
    PickupRig p;
    p.rig.addDataSetStubs(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.x * 100 + c.given.y);
        auto* coin = p.make<CollectibleFloatingCoin>(
            [&](CollectibleFloatingCoin* f) { f->construct(1, Vector(-100, 50), c.given); });
        p.rig.step(1);
        CollectibleFloatingCoin* twin = p.rig.twinOnClient(coin);
        ASSERT_NE(twin, nullptr);
        expectNear(coin->velocity, c.expected, 0.0f);
        expectNear(twin->velocity, c.expected, 0.0f);
        // One second of drift, the same on both peers.
        p.rig.step(49);
        // This frame and the 49 after it make 50 frames of 0.02 s. The drift (30, -40) thus ends
        // at (-70, 10), and the tolerance allows for the rounding of 50 small moves.
        expectNear(coin->position, Vector(-100, 50) + c.expected, 0.01f);
        EXPECT_EQ(twin->position.x, coin->position.x);
        EXPECT_EQ(twin->position.y, coin->position.y);
        // The rig is shared by the cases, so each coin is removed on both peers before the next
        // one is made.
        p.rig.onServer([&] { coin->requestDelete(); });
        p.rig.step(1);
    }
}

TEST(CollectibleFloatingCoin, LeavesAfterAMinute) {
    PickupRig p;
    p.rig.addDataSetStubs(10);
    auto* coin = p.make<CollectibleFloatingCoin>(
        [](CollectibleFloatingCoin* f) { f->construct(3, Vector(350, 200), Vector(0, 0)); });
    // 59.8 s: still there on both peers.
    p.rig.step(2990);
    // The two checks close in on the minute from 0.2 s on either side: 2990 frames of 0.02 s, then
    // 20 more.
    EXPECT_EQ(PickupRig::countPickups(p.rig.server), 1);
    EXPECT_EQ(PickupRig::countPickups(p.rig.client), 1);
    expectNear(coin->position, Vector(350, 200), 0.0f);
    // 60.2 s: gone from both.
    p.rig.step(20);
    EXPECT_EQ(PickupRig::countPickups(p.rig.server), 0);
    EXPECT_EQ(PickupRig::countPickups(p.rig.client), 0);
}

TEST(CollectibleFloatingCoin, LeavesOnlyOutOfSightAndMovingAway) {
    PickupRig p;
    p.rig.addDataSetStubs(10);
    const LogicalScreenView view;
    struct Case {
        const char* name;
        Vector position, velocity;
        bool bGone;
    };
    // Outside the view a coin is kept only if it is heading back; one that stands still there is
    // removed as well, since it would never return.
    const Case cases[] = {
        {"visible: kept however it moves", {0, 0}, {0, 300}, false},
        {"past the right edge, moving away", {2000, 0}, {10, 0}, true},
        {"past the right edge, coming back", {2000, 0}, {-10, 0}, false},
        {"past the top, moving away", {0, 2000}, {0, 10}, true},
        {"past the left edge, still", {-2000, 0}, {0, 0}, true},
        {"below the bottom, coming back", {0, -2000}, {0, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* coin = p.make<CollectibleFloatingCoin>(
            [&](CollectibleFloatingCoin* f) { f->construct(2, c.position, c.velocity); });
        p.rig.onServer([&] {
            // Set for each case, the visible one too, so the cases differ in position and velocity
            // alone.
            coin->visibilityFrame = -1;
            coin->tick(0.0, 0.0);
        });
        // Read right after the tick, before any frame runs: the request itself is checked, while
        // the object is still there to be asked.
        EXPECT_EQ(coin->bDestroyRequested, c.bGone);
    }
}
