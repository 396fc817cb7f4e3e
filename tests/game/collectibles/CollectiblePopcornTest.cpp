// Popcorn and its crumb: 1,000 points and a unit of food, or 1 point and
// none; heard where the piece was; no statistics. They never bounce: kept
// while visible, removed once out of sight past a side or the floor.
#include "game/collectibles/CollectiblePopcorn.h"

#include <gtest/gtest.h>

#include "PickupRig.h"
#include "PickupSounds.h"
#include "app/Stats.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Context.h"
#include "game/collectibles/CollectiblePopcornCrumb.h"
#include "game/framework/PlayerInfo.h"
#include "support/ExpectVector.h"

namespace {

CollectiblePopcorn* makePopcorn(PickupRig& p, bool bCrumb, const Vector& at) {
    if (bCrumb)
        return p.make<CollectiblePopcornCrumb>([&](CollectiblePopcornCrumb* c) { c->construct(at, 1.0f); });
    return p.make<CollectiblePopcorn>([&](CollectiblePopcorn* c) { c->construct(at, 1.0f); });
}

}  // namespace

TEST(CollectiblePopcorn, PopcornAndCrumbRewards) {
    struct Case {
        bool bCrumb;
        int32_t points, food;
    };
    const Case cases[] = {{false, 1000, 1}, {true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bCrumb);
        PickupRig p;
        p.rig.addDataSetStubs(10);
        PlayerInfo* ann = p.addPlayer(0);
        p.addShip(ann, -200, 0, 60);
        p.rig.step(1);
        CollectiblePopcorn* piece = makePopcorn(p, c.bCrumb, Vector(-150, 0));
        EXPECT_FALSE(piece->bBounce);
        p.rig.step(3);
        for (NetRole* role : {static_cast<NetRole*>(p.rig.server), static_cast<NetRole*>(p.rig.client)}) {
            const PlayerInfo* player = GameRig::twin<PlayerInfo>(role, ann->objectUID);
            EXPECT_EQ(player->score, c.points);
            EXPECT_EQ(player->food, c.food);
            // Popcorn changes no statistic.
            const Stats& stats = GameRig::controllerOf(role)->getAwards().waveStats;
            EXPECT_EQ(stats.foodSpawned.get(), 0);
            EXPECT_EQ(stats.foodCollected.get(), 0);
            EXPECT_EQ(PickupRig::countPickups(role), 0);
        }
        // Heard once where the piece was (x near -150), not at the ship (-500).
        const std::vector<float> pans = pickupSoundPans(p.rig, {L"eatSmall1"});
        ASSERT_EQ(pans.size(), 1u);
        EXPECT_NEAR(pans[0], -375.0f, 20.0f);
    }
}

TEST(CollectiblePopcorn, KeptWhileVisibleGoneOutOfSight) {
    PickupRig p;
    p.rig.addDataSetStubs(10);
    const LogicalScreenView view;
    struct Case {
        const char* name;
        Vector position, velocity;
        bool bGone;
    };
    // The usual upward scroll: the floor is below, the top is open.
    const Case cases[] = {
        {"visible, falling fast", {0, -200}, {0, -300}, false},
        {"visible at the side, moving out", {390, 0}, {300, 0}, false},
        {"out past the floor, falling", {0, -2000}, {0, -10}, true},
        {"out past the left side, moving away", {-2000, 0}, {-10, 0}, true},
        {"out past the right side, moving back", {2000, 0}, {-10, 0}, false},
        {"out over the open top: falls back", {0, 2000}, {0, 100}, false},
    };
    for (bool bCrumb : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CollectiblePopcorn* piece = makePopcorn(p, bCrumb, Vector(0, 0));
            p.tickPlaced(piece, c.position, c.velocity);
            EXPECT_EQ(piece->bDestroyRequested, c.bGone);
            // Never turned by a wall.
            expectNear(piece->velocity, c.velocity, 0.0f);
        }
    }
}
