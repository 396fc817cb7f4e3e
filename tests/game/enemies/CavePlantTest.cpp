// The cave plant's bulb on a server and a client: it grows from nothing to
// half size in a second and swells with each stage, its damage sound rises
// from pitch 1 to 2, its leaves exist on the clients only and its fruits
// number as many, and it goes the first tick off screen after being seen.
#include <gtest/gtest.h>

#include "CaveRig.h"
#include "game/collectibles/CollectiblePlantFruit.h"
#include "game/enemies/CavePlant.h"
#include "game/enemies/CavePlantLeaf.h"
#include "game/framework/PlayerInfo.h"

namespace {

int leavesOf(const CavePlant* plant) {
    int n = 0;
    for (BasicLink* l = plant->leaves.firstChild; l; l = l->next) n += dynamic_cast<CavePlantLeaf*>(l) != nullptr;
    return n;
}

// Frames for one second of growth, and one more.
constexpr int SECOND = 51;

}  // namespace

TEST(CavePlant, ScaleZeroAtSpawnHalfWithinASecondThenBySTage) {
    CaveRig cave;
    CavePlant* plant = cave.spawn(true, false, false, false).plant;
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->scale.x, 0.0f);
    EXPECT_EQ(plant->classprop_numDamageStages, 20);
    EXPECT_EQ(plant->hitPoints, 1000);
    cave.rig.step(SECOND);
    CavePlant* twin = cave.rig.twinOnClient(plant);
    ASSERT_NE(twin, nullptr);
    EXPECT_FLOAT_EQ(plant->scale.x, 0.5f);
    EXPECT_FLOAT_EQ(twin->scale.x, 0.5f);
    GameObject* shot = cave.ice.shooter();
    const PlayerInfo* player = shot->playerOwner.get();
    ASSERT_NE(player, nullptr);
    struct Case {
        int32_t damage;
        int32_t stage;
        float scale;
        // The shooter's score after the hit, at difficulty 0 (factor 1).
        int32_t score;
    };
    // 20 stages of 50 hit points: (0.5 + s / 19) x scaling 1; 50 points for
    // each hit that changes the stage, however many stages it crosses.
    const Case cases[] = {
        {50, 1, 0.5f + 1.0f / 19.0f, 50}, {450, 10, 0.5f + 10.0f / 19.0f, 100}, {450, 19, 1.5f, 150}};
    for (const Case& c : cases) {
        cave.rig.onServer([&] { plant->takeDamage(nullptr, shot, c.damage, 0x40, false, nullptr, plant->position); });
        cave.rig.step(SECOND);
        EXPECT_EQ(plant->damageStage, c.stage);
        EXPECT_FLOAT_EQ(plant->scale.x, c.scale) << c.stage;
        EXPECT_FLOAT_EQ(twin->scale.x, c.scale) << c.stage;
        EXPECT_EQ(player->score, c.score) << c.stage;
    }
    // The killing hit: 1000 points more (past the wave's first 5 s, so no
    // early-kill bonus).
    GameRig::controllerOf(cave.rig.server)->getAwards().waveStats.playTime = 10.0;
    cave.rig.onServer([&] { plant->takeDamage(nullptr, shot, 50, 0x40, false, nullptr, plant->position); });
    cave.rig.step(2);
    EXPECT_EQ(player->score, 1150);
}

TEST(CavePlant, DamageSoundPitchRisesWithTheStage) {
    CaveRig cave;
    CavePlant* plant = cave.spawn(true, false, false, false).plant;
    ASSERT_NE(plant, nullptr);
    cave.rig.step(2);
    GameObject* shot = cave.ice.shooter();
    Sound* damage = cave.rig.addSound(L"plantDamage");
    // Stage 0 (990 left), then stage 19 (50 left).
    for (int32_t amount : {10, 940}) {
        cave.rig.onServer([&] { plant->takeDamage(nullptr, shot, amount, 0x40, false, nullptr, plant->position); });
        cave.rig.step(1);
    }
    EXPECT_EQ(plant->damageStage, 19);
    EXPECT_EQ(cave.rig.soundRates(damage), (std::vector<float>{1.0f, 2.0f}));
}

TEST(CavePlant, LeavesOnClientsOnlyAndAsManyFruitsFromTheServer) {
    CaveRig cave;
    CavePlant* plant = cave.spawn(true, false, false, false).plant;
    ASSERT_NE(plant, nullptr);
    cave.rig.step(2);
    CavePlant* twin = cave.rig.twinOnClient(plant);
    ASSERT_NE(twin, nullptr);
    EXPECT_GE(plant->leafCount, 2);
    EXPECT_LE(plant->leafCount, 10);
    EXPECT_EQ(twin->leafCount, plant->leafCount);
    EXPECT_EQ(leavesOf(plant), 0);
    EXPECT_EQ(leavesOf(twin), plant->leafCount);
    const size_t shown = static_cast<size_t>(leavesOf(twin));
    GameObject* shot = cave.ice.shooter();
    cave.rig.onServer([&] { plant->takeDamage(nullptr, shot, 5000, 0x40, false, nullptr, plant->position); });
    cave.rig.step(2);
    EXPECT_EQ(IceRig::liveIn<CollectiblePlantFruit>(cave.rig.server, LAYER_COLLECTIBLES).size(), shown);
    EXPECT_EQ(IceRig::liveIn<CollectiblePlantFruit>(cave.rig.client, LAYER_COLLECTIBLES).size(), shown);
}

TEST(CavePlant, UnseenStaysSeenGoesTheFirstTickOffScreen) {
    CaveRig cave;
    CavePlant* plant = cave.spawn(true, false, false, false).plant;
    ASSERT_NE(plant, nullptr);
    const int32_t uid = plant->objectUID;
    const Vector home = plant->basePoint;
    // Grown to its size first: a plant of scale 0 is never on screen.
    plant->basePoint = Vector(100000.0f, 0.0f, 0.0f);
    cave.rig.step(SECOND);
    ASSERT_NE(cave.rig.server->lookupObject(uid), nullptr);
    EXPECT_FALSE(plant->bSeen);
    plant->basePoint = home;
    cave.rig.step(1);
    EXPECT_TRUE(plant->bSeen);
    EXPECT_FALSE(plant->bDestroyRequested);
    plant->basePoint = Vector(100000.0f, 0.0f, 0.0f);
    cave.rig.step(1);
    EXPECT_TRUE(cave.rig.server->lookupObject(uid) == nullptr || plant->bDestroyRequested);
}
