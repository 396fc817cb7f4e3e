// Food: ten kinds of food value and points; eating one feeds the player,
// the largest also earns a bonus; the ship is heard eating; the statistics
// count food value, not items.
#include "game/collectibles/CollectibleFood.h"

#include <gtest/gtest.h>

#include "PickupRig.h"
#include "PickupSounds.h"
#include "app/Stats.h"
#include "game/framework/PlayerInfo.h"

TEST(CollectibleFood, KindsFeedScoreAndCount) {
    struct Case {
        int32_t kind;
        int32_t food, points;
        int32_t superSizeBonuses;
        std::initializer_list<const wchar_t*> sounds;
    };
    const std::initializer_list<const wchar_t*> small = {L"eatSmall1", L"eatSmall2", L"eatSmall3"};
    const std::initializer_list<const wchar_t*> large = {L"eatLarge1", L"eatLarge2"};
    // Every kind of the table.
    const Case cases[] = {
        {0, 1, 100, 0, small},      {1, 10, 1000, 0, {L"eatHuge"}}, {2, 3, 1000, 0, small},
        {3, 1, 200, 0, small},      {4, 1, 400, 0, small},          {5, 1, 800, 0, small},
        {6, 2, 1600, 0, large},     {7, 3, 3200, 0, large},         {8, 4, 6400, 0, large},
        {9, 5, 12800, 1, {L"eatHuge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PickupRig p;
        p.rig.addDataSetStubs(10);
        PlayerInfo* ann = p.addPlayer(0);
        // The ship at x = -200, its circle reaching over the food at -150.
        p.addShip(ann, -200, 0, 60);
        p.rig.step(1);
        auto* food = p.make<CollectibleFood>([&](CollectibleFood* f) { f->construct(c.kind, Vector(-150, 0)); });
        EXPECT_EQ(food->foodValue, c.food);
        EXPECT_EQ(food->points, c.points);
        p.rig.step(3);
        for (NetRole* role : {static_cast<NetRole*>(p.rig.server), static_cast<NetRole*>(p.rig.client)}) {
            const PlayerInfo* player = GameRig::twin<PlayerInfo>(role, ann->objectUID);
            EXPECT_EQ(player->food, c.food);
            EXPECT_EQ(player->score, c.points);
            const Stats& stats = GameRig::controllerOf(role)->getAwards().waveStats;
            EXPECT_EQ(stats.foodSpawned.get(), c.food);
            EXPECT_EQ(stats.foodCollected.get(), c.food);
            EXPECT_EQ(PickupRig::countPickups(role), 0);
        }
        // "Super size me!" is bonus 8: its tally on the server.
        EXPECT_EQ(p.gc->getAwards().tallies[38], c.superSizeBonuses);
        // Heard once, at the ship.
        EXPECT_EQ(pickupSoundPans(p.rig, c.sounds), std::vector<float>({-500.0f}));
    }
}

TEST(CollectibleFood, SpinsOnEveryPeer) {
    PickupRig p;
    p.rig.addDataSetStubs(10);
    auto* food = p.make<CollectibleFood>([](CollectibleFood* f) { f->construct(0, Vector(0, 0)); });
    const float start = food->spinAngle;
    EXPECT_GE(food->spin, -6.2831855f);
    EXPECT_LT(food->spin, 6.2831855f);
    p.rig.step(10);
    // Ten frames of 0.02 s at the food's own spin.
    EXPECT_NEAR(food->rotation.z, start + food->spin * 0.2f, 1e-4f);
    EXPECT_EQ(food->rotation.z, food->spinAngle);
    CollectibleFood* twin = p.rig.twinOnClient(food);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->rotation.z, twin->spinAngle);
}
