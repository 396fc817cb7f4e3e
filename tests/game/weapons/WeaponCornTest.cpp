// The corn gun (its timing is in WeaponTimingTest): in a local game the spray of
// every level: kernels from the shared generator, three draws each, alike on
// both peers, never turned by pi/8; the hard recoil, the pitched sound, and
// the smoke and sparks a presenting client shows by detail.
#include "game/weapons/WeaponCorn.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "PointGunGame.h"
#include "app/Global.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/effects/SmokeEmitter.h"
#include "game/program/GameGlobal.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletCornWeapon.h"

namespace {

bool sameGenerator(const NetRandom& a, const NetRandom& b) {
    return std::memcmp(a.state, b.state, sizeof a.state) == 0 && a.index == b.index;
}

}  // namespace

// Every shot from the same generator state on both peers: n kernels, three
// draws each (a float below 30 for the place along the axis, a float below 1
// whose cube scales the turn, a side), and the generators still alike.
TEST(WeaponCorn, EveryLevelSpraysFromTheSharedDraws) {
    struct Case {
        int32_t level;
        size_t kernels;
    };
    const Case cases[] = {
        {INT32_MIN, 0}, {-2, 0}, {-1, 0}, {0, 4},   {1, 4},     {2, 4},     {3, 5},         {4, 5},
        {5, 5},         {6, 6},  {10, 6}, {19, 6},  {20, 7},    {1000, 7},  {INT32_MAX, 7},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.install(WeaponCorn::TYPE, c.level);
        NetRandom& serverDraws = game.server->netRandom;
        NetRandom& clientDraws = game.client->netRandom;
        ASSERT_TRUE(sameGenerator(serverDraws, clientDraws));
        NetRandom replay = serverDraws;
        const Vector at(100, -200, 0);
        const float angle = 0.3f;
        const std::vector<Bullet*> spray = game.fireExactly(at, angle);
        ASSERT_EQ(spray.size(), c.kernels);
        // (The replay draws outside a shared call.)
        auto* const allowed = NetRandom::drawAllowed;
        NetRandom::drawAllowed = &NetRandom::allowAlways;
        for (Bullet* b : spray) {
            const float r = replay.getF(30.0f);
            const float s = replay.getF(1.0f);
            const int32_t side = replay.getI(2);
            ASSERT_NE(dynamic_cast<BulletCornWeapon*>(b), nullptr);
            EXPECT_EQ(static_cast<BulletFast*>(b)->speed, 1500.0f);
            // On the ship's axis, r - 15 along it.
            const float dx = b->position.x - at.x, dy = b->position.y - at.y;
            EXPECT_NEAR(dx * std::cos(angle) + dy * std::sin(angle), r - 15.0f, 1e-4);
            EXPECT_NEAR(-dx * std::sin(angle) + dy * std::cos(angle), 0.0f, 1e-4);
            const float turn = b->heading - angle;
            EXPECT_NEAR(turn, (side == 1 ? 1.0f : -1.0f) * s * s * s * 0.392699093f, 1e-6);
            EXPECT_LT(std::fabs(turn), 0.392699093f);
        }
        NetRandom::drawAllowed = allowed;
        EXPECT_TRUE(sameGenerator(serverDraws, replay));
        EXPECT_TRUE(sameGenerator(clientDraws, replay));
        game.frame(1);
        EXPECT_TRUE(game.bulletsAlikeOn(game.client));
        EXPECT_TRUE(game.inLockStep(false));
        game.frame(40);
    }
}

// Many shots: the kernels stay within [-15, 15) along the axis and turn by
// less than pi/8, on both sides, and both peers keep making the same ones.
TEST(WeaponCorn, ManyShotsStayInTheirBounds) {
    PointGunGame game;
    game.install(WeaponCorn::TYPE, 20);
    float least = 100.0f, most = -100.0f, leastTurn = 1.0f, mostTurn = -1.0f;
    for (int shot = 0; shot < 40; ++shot) {
        const Vector at = game.firePosition();
        const float angle = game.fireAngle();
        for (Bullet* b : game.fireOnServer()) {
            const float along = (b->position.x - at.x) * std::cos(angle) + (b->position.y - at.y) * std::sin(angle);
            least = std::min(least, along);
            most = std::max(most, along);
            leastTurn = std::min(leastTurn, b->heading - angle);
            mostTurn = std::max(mostTurn, b->heading - angle);
        }
        game.frame(1);
        ASSERT_TRUE(game.bulletsAlikeOn(game.client)) << shot;
        game.frame(5);
    }
    EXPECT_GE(least, -15.001f);
    EXPECT_LT(most, 15.0f);
    EXPECT_LT(least, -10.0f);
    EXPECT_GT(most, 10.0f);
    EXPECT_GT(leastTurn, -0.392699093f);
    EXPECT_LT(mostTurn, 0.392699093f);
    EXPECT_LT(leastTurn, -0.05f);
    EXPECT_GT(mostTurn, 0.05f);
}

// Every shot kicks the ship back hard and counts on both peers; the client
// alone hears it at its pitch and, with detail, shows smoke and sparks below
// the enemies.
TEST(WeaponCorn, EveryShotRecoilsCountsAndIsHeardOnce) {
    struct Case {
        int32_t level;
        int32_t detail;
        size_t kernels;
        float pitch;
        int effects;
    };
    const Case cases[] = {
        {-1, 1, 0, 0.5f, 2}, {0, 1, 4, 0.5f, 2}, {5, 1, 5, 0.875f, 2}, {10, 1, 6, 1.25f, 2},
        {20, 1, 7, 1.25f, 2}, {20, 0, 7, 1.25f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " detail " << c.detail);
        PointGunGame game;
        game.global->config.detailLevel = c.detail;
        game.install(WeaponCorn::TYPE, c.level);
        Sound* sound = game.addSound(L"cornWeaponSound");
        const int starts = game.soundStarts(sound);
        auto effectsOn = [&](NetRole* role, int& smoke, int& sparks) {
            smoke = sparks = 0;
            for (BasicLink* l = GameRig::controllerOf(role)->getLayer(LAYER_EFFECTS_BACK)->firstChild; l; l = l->next) {
                smoke += dynamic_cast<SmokeEmitter*>(static_cast<OqaBase*>(l)) != nullptr;
                sparks += dynamic_cast<SpriteBurstEmitter*>(static_cast<OqaBase*>(l)) != nullptr;
            }
        };
        int smoke = 0, sparks = 0;
        EXPECT_EQ(game.fireOnServer().size(), c.kernels);
        EXPECT_EQ(game.soundStarts(sound), starts);
        effectsOn(game.server, smoke, sparks);
        EXPECT_EQ(smoke + sparks, 0);
        EXPECT_EQ(game.serverShip()->recoil.value, -32.0f);
        game.frame(1);
        for (PlayerObject* ship : {game.serverShip(), game.clientShip()}) {
            EXPECT_EQ(ship->recoil.from, -32.0f);
            EXPECT_EQ(ship->recoil.speed, 1.0f);
        }
        EXPECT_EQ(static_cast<WeaponCorn*>(game.serverGun())->shotCount, 1);
        EXPECT_EQ(static_cast<WeaponCorn*>(game.clientGun())->shotCount, 1);
        ASSERT_EQ(game.soundStarts(sound), starts + 1);
        EXPECT_NEAR(game.soundRates(sound).back(), c.pitch, 1e-3);
        effectsOn(game.client, smoke, sparks);
        EXPECT_EQ(smoke, c.effects / 2);
        EXPECT_EQ(sparks, c.effects / 2);
    }
}
