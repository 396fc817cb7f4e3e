// The satellite guns' looks, on clients only: the ammunition indicator that
// empties shot by shot (a late joiner's too), the microgun's barrel states,
// muzzle flash and sparks, the flamethrower's bursts by detail, the flu
// gun's pumping and the rocket rack that hides and slides as it reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "SatelliteGunRig.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/attachments/SatelliteFlamethrower.h"
#include "game/attachments/SatelliteFluGun.h"
#include "game/attachments/SatelliteMicrogun.h"
#include "game/attachments/SatelliteRocket.h"
#include "game/effects/FlameBurstEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/program/GameGlobal.h"
#include "game/projectiles/BulletFlamethrower.h"
#include "game/session/GameClient.h"

namespace {

// The frame of the texture a renderable shows; -1 for none of them.
int frameOf(const Texture* frames, const Skin* shown) {
    if (!frames) return -1;
    for (size_t i = 0; i < frames->skins.size(); ++i)
        if (frames->skins[i] == shown) return static_cast<int>(i);
    return -1;
}

// Counts the objects of a kind that appear in a layer, frame by frame. Each
// one seen is held by a reference, which a deletion clears: a newcomer at a
// freed object's address still counts.
template <class T>
struct NewcomerCount {
    OqaBase holder;
    std::vector<std::unique_ptr<ObjectRef<OqaBase>>> seen;
    int count = 0;

    void look(OqaBase* layer) {
        seen.erase(std::remove_if(seen.begin(), seen.end(), [](const auto& ref) { return !ref->get(); }), seen.end());
        for (BasicLink* l = layer->firstChild; l; l = l->next) {
            auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(l));
            if (!t) continue;
            if (std::any_of(seen.begin(), seen.end(), [&](const auto& ref) { return ref->get() == t; })) continue;
            ++count;
            seen.push_back(std::make_unique<ObjectRef<OqaBase>>(&holder));
            seen.back()->set(t);
        }
    }
};

OqaBase* effectsBack(NetRole* role) { return GameRig::controllerOf(role)->getLayer(LAYER_EFFECTS_BACK); }

}  // namespace

TEST(SatelliteLooks, TheMicrogunsIndicatorBarrelsFlashAndSparks) {
    SatelliteGunGame game;
    game.global->config.detailLevel = 1;
    SatelliteMicrogun* gun = game.mount<SatelliteMicrogun>(0);
    SatelliteMicrogun* seen = game.twinOnClient(gun);
    ASSERT_NE(seen, nullptr);
    ASSERT_EQ(seen->pAmmoFrames->skins.size(), 8u);
    std::vector<int32_t> states{seen->spinState};
    NewcomerCount<SpriteBurstEmitter> sparksHigh, sparksLow, onServer;
    std::vector<float> flashes;
    auto watch = [&](int n, NewcomerCount<SpriteBurstEmitter>& sparks) {
        for (int i = 0; i < n; ++i) {
            const int32_t before = seen->roundsFired;
            game.frames(1);
            if (seen->spinState != states.back()) states.push_back(seen->spinState);
            if (seen->roundsFired != before) flashes.push_back(seen->flash.from);
            sparks.look(effectsBack(game.client));
            onServer.look(effectsBack(game.server));
            EXPECT_EQ(gun->spinState, 0) << "no looks on the server";
            EXPECT_EQ(gun->flash.value, 0.0f);
        }
    };
    game.bHolding = true;
    while (seen->roundsFired < 15) watch(1, sparksHigh);
    EXPECT_EQ(frameOf(seen->pAmmoFrames, seen->ammoIndicator.pSkin), 0) << "15 / 125 x 8 = 0.96";
    watch(5, sparksHigh);
    ASSERT_EQ(seen->roundsFired, 16);
    EXPECT_EQ(frameOf(seen->pAmmoFrames, seen->ammoIndicator.pSkin), 1);
    EXPECT_EQ(frameOf(gun->pAmmoFrames, gun->ammoIndicator.pSkin), 0) << "the server's stays";
    while (seen->roundsFired < 80) watch(1, sparksHigh);
    game.global->config.detailLevel = 0;
    while (seen->roundsFired < 120) watch(1, sparksLow);
    // About one shot in ten throws a spark, only above detail 0.
    EXPECT_GE(sparksHigh.count, 2);
    EXPECT_LE(sparksHigh.count, 24);
    EXPECT_EQ(sparksLow.count, 0);
    EXPECT_EQ(onServer.count, 0);
    for (float f : flashes) {
        EXPECT_GE(f, 0.75f);
        EXPECT_LT(f, 1.25f);
    }
    Sound* spinDown = game.addSound(L"satelliteMicrogunSpinDown");
    EXPECT_EQ(game.soundStarts(spinDown), 0);

    // Released: the flash is gone within 0.1 s, the barrels spin down to still.
    game.bHolding = false;
    while (seen->spinState == SatelliteMicrogun::SPIN_FIRING) watch(1, sparksLow);
    EXPECT_EQ(game.soundStarts(spinDown), 1);
    watch(5, sparksLow);
    EXPECT_EQ(seen->flash.value, 0.0f);
    watch(60, sparksLow);
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2, 3, 0}));
    const int frameAtRest = frameOf(seen->pBodyFrames, seen->pSkin);
    watch(10, sparksLow);
    EXPECT_EQ(frameOf(seen->pBodyFrames, seen->pSkin), frameAtRest) << "still barrels";

    // Let go during the spin-up: straight to still, silently.
    game.bHolding = true;
    watch(15, sparksLow);
    game.bHolding = false;
    watch(5, sparksLow);
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 0}));
    EXPECT_EQ(game.soundStarts(spinDown), 1);
}

TEST(SatelliteLooksDetail, FlameBurstsHalveAtDetailZeroWithAsManyFlames) {
    struct Run {
        int bursts = 0;
        int32_t flames = 0;
    };
    auto fire = [](int32_t detail) {
        SatelliteGunGame game;
        // Frames of 1/64 s: a burst every 2 frames at 0.025 s, every 4 at 0.05 s.
        game.frameLength = 1.0 / 64.0;
        game.global->config.detailLevel = detail;
        SatelliteFlamethrower* gun = game.mount<SatelliteFlamethrower>(0);
        SatelliteFlamethrower* seen = game.twinOnClient(gun);
        EXPECT_EQ(seen->burstInterval, detail ? 0.025 : 0.05);
        NewcomerCount<FlameBurstEmitter> bursts, onServer;
        game.bHolding = true;
        while (seen->flameShots < 1) game.frames(1);
        for (int i = 0; i < 64; ++i) {
            game.frames(1);
            bursts.look(effectsBack(game.client));
            onServer.look(effectsBack(game.server));
            EXPECT_EQ(gun->bFlameOn, 0) << "no looks on the server";
        }
        EXPECT_EQ(onServer.count, 0);
        return Run{bursts.count, seen->flameShots};
    };
    const Run high = fire(1);
    const Run low = fire(0);
    EXPECT_EQ(high.bursts, 32);
    EXPECT_EQ(low.bursts, 16);
    EXPECT_EQ(high.flames, low.flames);
}

TEST(SatelliteLooks, TheFluGunPumpsOnceASecondAndRestsOnFrameZero) {
    SatelliteGunGame game;
    SatelliteFluGun* gun = game.mount<SatelliteFluGun>(0);
    SatelliteFluGun* seen = game.twinOnClient(gun);
    ASSERT_NE(seen->pBodyFrames, nullptr);
    const int top = static_cast<int>(seen->pBodyFrames->skins.size()) - 1;
    ASSERT_GT(top, 1);
    game.bHolding = true;
    while (seen->bAnimLooping == 0) game.frames(1);
    // Up to the top frame and back down once a second.
    std::vector<int> shown;
    for (int i = 0; i < 120; ++i) {
        game.frames(1);
        shown.push_back(frameOf(seen->pBodyFrames, seen->pSkin));
    }
    std::vector<size_t> tops, bottoms;
    for (size_t i = 1; i < shown.size(); ++i) {
        if (shown[i] == top && shown[i - 1] != top) tops.push_back(i);
        if (shown[i] == 0 && shown[i - 1] != 0) bottoms.push_back(i);
    }
    ASSERT_EQ(tops.size(), 2u) << ::testing::PrintToString(shown);
    ASSERT_EQ(bottoms.size(), 2u) << ::testing::PrintToString(shown);
    EXPECT_NEAR(static_cast<double>(tops[1] - tops[0]), 50.0, 1.0);
    EXPECT_NEAR(static_cast<double>(bottoms[1] - bottoms[0]), 50.0, 1.0);
    EXPECT_EQ(gun->bAnimLooping, 0) << "no looks on the server";
    game.bHolding = false;
    game.frames(60);
    EXPECT_EQ(seen->bAnimLooping, 0);
    EXPECT_EQ(seen->animPhase, 1.0f);
    EXPECT_EQ(frameOf(seen->pBodyFrames, seen->pSkin), 0);
}

TEST(SatelliteLooks, TheRocketRackHidesTheSpentRocketsAndSlidesDuringTheReload) {
    SatelliteGunGame game;
    SatelliteRocket* gun = game.mount<SatelliteRocket>(0);
    SatelliteRocket* seen = game.twinOnClient(gun);
    for (Renderable* r : {&seen->rocketA, &seen->rocketB, &seen->rocketC}) EXPECT_FALSE(r->bHidden);
    EXPECT_EQ(seen->rocketC.position.x, 0.0f);
    game.bHolding = true;
    while (seen->roundsFired < 1) game.frames(1);
    game.bHolding = false;
    game.frames(1);
    EXPECT_TRUE(seen->rocketA.bHidden) << "2 left";
    EXPECT_FALSE(seen->rocketB.bHidden);
    EXPECT_FALSE(seen->rocketC.bHidden);
    // The ready rocket waits one step back until half the reload...
    game.frames(72);  // 1.48 s into it
    EXPECT_EQ(seen->rocketC.position.x, -5.0f);
    EXPECT_EQ(seen->rocketC.position.y, -10.0f);
    game.frames(25);  // 1.98 s: sliding
    EXPECT_GT(seen->rocketC.position.x, -5.0f);
    EXPECT_LT(seen->rocketC.position.x, 0.0f);
    game.frames(54);  // 3.06 s: in place, full size and white
    EXPECT_EQ(seen->rocketC.position.x, 0.0f);
    EXPECT_EQ(seen->rocketC.position.y, 0.0f);
    EXPECT_EQ(seen->rocketC.scale.x, 1.0f);
    EXPECT_EQ(seen->rocketC.color, 0xffffffffu);
    game.bHolding = true;
    while (seen->roundsFired < 2) game.frames(1);
    game.frames(1);
    EXPECT_TRUE(seen->rocketA.bHidden) << "1 left";
    EXPECT_TRUE(seen->rocketB.bHidden);
    EXPECT_FALSE(seen->rocketC.bHidden);
}

TEST(SatelliteLooks, ALateJoinerShowsTheIndicatorFrameAtOnce) {
    SatelliteGunGame game;
    SatelliteMicrogun* gun = game.mount<SatelliteMicrogun>(0);
    game.bHolding = true;
    while (gun->roundsFired < 40) game.frames(1);
    game.bHolding = false;
    game.frames(2);
    GameClient* late = game.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<SatelliteMicrogun>(late, gun->objectUID);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->roundsFired, 40);
    EXPECT_EQ(frameOf(copy->pAmmoFrames, copy->ammoIndicator.pSkin), 2) << "40 / 125 x 8 = 2.56";
}
