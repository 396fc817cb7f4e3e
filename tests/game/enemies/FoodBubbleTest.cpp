// The food bubble in a local game: the food type picks the picture inside
// and the drop it releases at its death; shots and crashes only wobble it;
// the bubble wraps its food's largest side.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CornRig.h"
#include "engine/gfx/Skin.h"
#include "game/collectibles/CollectibleFood.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/FoodBubble.h"
#include "game/framework/GameResource.h"
#include "game/player/PlayerObject.h"
#include "support/ExpectFatal.h"

// Bubbles are made on the server with a food type, stepped so that the client gets its copy, and
// checked on both peers. The type decides the picture, the carried drop and, through the picture's
// size, the bubble's scale. Damage reaches a bubble through its collision circle, whose factor of
// 0 leaves the hit points alone and just starts the wobble. To see the drop, a test therefore has
// to send the death call itself.
TEST(FoodBubble, TypesPickPictureAndDrop) {
    struct Case {
        int32_t type;
        const wchar_t* picture;
        // Index into the carried counts. It differs from the food type: type 4 is carried in slot
        // 12.
        int dropKind;
    };
    const Case cases[] = {
        {0, L"food:0", 16}, {1, L"food:1", 2},  {2, L"food:2", 5}, {3, L"food:3", 11}, {4, L"food:4", 12},
        {5, L"food:5", 13}, {6, L"food:6", 14}, {7, L"food:7", 10}, {8, L"food:8", 9},  {9, L"food:9", 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        CornRig c;
        FoodBubble* bubble = c.makeBubble(k.type, Vector(-200.0f, 100.0f));
        c.rig.step(3);
        FoodBubble* twin = c.rig.twinOnClient(bubble);
        ASSERT_NE(twin, nullptr);
        const Skin* picture = findGameResource<Skin>(k.picture);
        ASSERT_NE(picture, nullptr);
        for (FoodBubble* copy : {bubble, twin}) {
            EXPECT_EQ(copy->foodType, k.type);
            EXPECT_EQ(copy->foodVisual.pSkin, picture);
            // One piece with probability 1 makes the drop certain, so exactly one food can be
            // expected after the death.
            EXPECT_EQ(copy->carriedCount[k.dropKind], 1);
            EXPECT_EQ(copy->carriedProbability[k.dropKind], 1.0f);
            EXPECT_EQ(copy->hitPoints, 1);
            EXPECT_EQ(copy->points, 0);
            const std::vector<CollisionCircle*> circles = liveCircles(copy);
            ASSERT_EQ(circles.size(), 1u);
            EXPECT_EQ(circles[0]->radius, 50.0f);
            EXPECT_EQ(circles[0]->offset, Vector(0.0f, 0.0f));
            // With 1 hit point the bubble would die from the weakest shot if damage counted; the
            // factor 0 prevents that.
            EXPECT_EQ(circles[0]->damageFactor, 0.0f);
        }
        // Killed by other means: the food of the same number, on both peers.
        const int32_t uid = bubble->objectUID;
        // Sent directly because damage cannot kill the bubble. The id is taken before, as the
        // bubble is gone after the next step.
        c.rig.onServer([&] { EnemyOnDeathRPC::send(bubble, nullptr); });
        c.rig.step(1);
        for (GameController* gc : {c.rig.serverController(), c.rig.clientController()}) {
            const std::vector<CollectibleFood*> food = CornRig::inLayer<CollectibleFood>(gc, LAYER_COLLECTIBLES);
            ASSERT_EQ(food.size(), 1u);
            // The released food carries the type number again, not the slot: type 4 was carried in
            // slot 12 and lies in the layer as kind 4.
            EXPECT_EQ(food[0]->foodKind, k.type);
        }
        EXPECT_EQ(c.rig.client->lookupObject(uid), nullptr);
        EXPECT_TRUE(c.rig.inLockStep(false));
    }
}

// The amounts lie far above the single hit point, so the bubble surviving shows that damage is
// ignored, whether it comes from a shot or from a ship.
TEST(FoodBubble, HitsAndCrashesOnlyWobble) {
    struct Case {
        const char* name;
        int32_t amount;
        int32_t type;
        bool bShip;
    };
    const Case cases[] = {
        {"a plain shot", 100, 0x40, false},
        {"a heavy shot", 100000, 0x40, false},
        {"a ship's crash", 5000, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CornRig c;
        FoodBubble* bubble = c.makeBubble(4, Vector(100.0f, 50.0f));
        GameObject* shooter = k.bShip ? static_cast<GameObject*>(c.player()->pPlayerObject.get()) : c.makeShooter();
        ASSERT_NE(shooter, nullptr);
        c.rig.step(3);
        FoodBubble* twin = c.rig.twinOnClient(bubble);
        ASSERT_NE(twin, nullptr);
        CollisionCircle* circle = liveCircles(bubble).at(0);
        // Twice, half a second apart: each hit restarts the wobble at 1.
        for (int hit = 0; hit < 2; ++hit) {
            c.rig.onServer(
                [&] { circle->damageOwner(nullptr, shooter, k.amount, k.type, false, Vector(100.0f, 60.0f)); });
            // Exactly 1 because no step has run since the hit. On the second pass the wobble has
            // already fallen below 0.6, so this also shows that a new hit starts it over.
            EXPECT_EQ(bubble->wobble.value, 1.0f);
            c.rig.step(1);
            EXPECT_EQ(twin->wobble.to, 0.0f);
            EXPECT_GT(twin->wobble.value, 0.9f);
            EXPECT_LT(bubble->wobble.value, 1.0f);
            for (FoodBubble* copy : {bubble, twin}) {
                EXPECT_EQ(copy->hitPoints, 1);
                // Squashed: k = 1 + 0.1 v sin(32 v) stretches x and shrinks y.
                EXPECT_NE(copy->scale.x, copy->scale.y);
                // One axis is multiplied by k and the other divided by it, so the product of both
                // scales stays the square of the resting scale, however strong the squash is.
                EXPECT_NEAR(copy->scale.x * copy->scale.y, copy->bubbleScale * copy->bubbleScale, 1e-4f);
            }
            c.rig.step(25);
            // 26 frames after the hit, about half a second, the wobble is roughly half gone. The
            // 30 further frames after the loop take it past one second and so to rest.
            EXPECT_LT(bubble->wobble.value, 0.6f);
        }
        // Gone back to rest within a second.
        c.rig.step(30);
        EXPECT_EQ(bubble->wobble.value, 0.0f);
        EXPECT_EQ(bubble->scale.x, bubble->bubbleScale);
        // Still found by its id, so neither hit has removed it.
        EXPECT_EQ(c.rig.server->lookupObject(bubble->objectUID), bubble);
        EXPECT_TRUE(c.rig.inLockStep(false));
    }
}

// The bubble is one and a half times as high as the food's larger side: for 20 x 40 that is 60,
// and 60 / 64 = 0.9375. For 64 x 10 it is 96, and 96 / 48 = 2. In the live part 60 / 16 gives
// 3.75.
TEST(FoodBubble, TallAndWideFoodOfTheSameLargestSideGiveTheSameBubble) {
    struct Case {
        float width;
        float height;
        float bubbleHeight;
        float scale;
    };
    const Case cases[] = {
        {20.0f, 40.0f, 64.0f, 0.9375f}, {40.0f, 20.0f, 64.0f, 0.9375f},
        {40.0f, 40.0f, 64.0f, 0.9375f}, {64.0f, 10.0f, 48.0f, 2.0f},
    };
    for (const Case& k : cases)
        EXPECT_EQ(FoodBubble::scaleAround(k.width, k.height, k.bubbleHeight), k.scale) << k.width << " x " << k.height;
    // Live: the stand-ins' food 3 made tall and food 4 wide; the bubble is 16 high.
    CornRig c;
    // The sizes are changed after the rig is up and before the bubbles are made, since the scale
    // is worked out from the picture.
    findGameResource<Skin>(L"food:3")->size = {20.0f, 40.0f};
    findGameResource<Skin>(L"food:4")->size = {40.0f, 20.0f};
    ASSERT_EQ(findGameResource<Skin>(L"bubble:0")->size.height, 16.0f);
    FoodBubble* tall = c.makeBubble(3, Vector(-100.0f, 0.0f));
    FoodBubble* wide = c.makeBubble(4, Vector(100.0f, 0.0f));
    c.rig.step(2);
    for (FoodBubble* b : {tall, wide, c.rig.twinOnClient(tall), c.rig.twinOnClient(wide)})
        EXPECT_EQ(b->bubbleScale, 3.75f);
}

TEST(FoodBubble, LateJoinerSeesTheFood) {
    CornRig c;
    FoodBubble* bubble = c.makeBubble(7, Vector(50.0f, -30.0f));
    c.rig.step(5);
    GameClient* late = c.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* joined = GameRig::twin<FoodBubble>(late, bubble->objectUID);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->foodType, 7);
    EXPECT_EQ(joined->foodVisual.pSkin, findGameResource<Skin>(L"food:7"));
    // Type 7 is carried in slot 10, so the joiner must have set up the drop as well as the
    // picture.
    EXPECT_EQ(joined->carriedCount[10], 1);
    EXPECT_EQ(joined->hitPoints, 1);
    EXPECT_EQ(liveCircles(joined).size(), 1u);
    EXPECT_TRUE(GameRig::sameTrees(*c.rig.server, *late, false));
}

// Types run from 0 to 9, which makes 10 the first one past the end. The rig is built inside the
// checked statement, and the dot is escaped because the text is matched as a pattern.
TEST(FoodBubble, OwnUnknownTypeIsFatal) {
    EXPECT_FATAL(
        {
            CornRig c;
            c.makeBubble(10, Vector(0.0f, 0.0f));
        },
        "Unknown type\\.");
}
