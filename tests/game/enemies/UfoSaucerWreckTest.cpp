// The saucer wreck in a local game: its rise and fall at the normal and the
// underwater scroll speed, the spin that keeps its side, the server's
// deletion off screen without points, the trail and the explosion with the
// detail setting on and off, and a hostile host's values refused on a client.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "SaucerRig.h"
#include "app/Global.h"
#include "game/program/GameGlobal.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "game/framework/GameResource.h"
#include "fx/SmokeEffect.h"
#include "game/controller/PlanetData.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/enemies/UfoSaucerWreckRPCs.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/scenery/ContextBackground.h"
#include "game/session/MyRootObject.h"
#include "support/GameRig.h"

namespace {

PlayerInfo* firstPlayer(SaucerRig& s) {
    PlayerInfo* player = nullptr;
    s.rig.onServer([&] { player = s.rig.serverRoot()->findSoloPlayerInfo(); });
    return player;
}

// A shot of the first player's on every peer.
GameObject* playerShot(SaucerRig& s) {
    PlayerInfo* player = firstPlayer(s);
    GameObject* made = nullptr;
    s.rig.onServer([&] {
        made = createInOrder(new GameObject(), s.rig.serverController(), [](GameObject*) {});
        GameObjectSetPlayerOwnerRPC::send(made, player);
    });
    return made;
}

}  // namespace

TEST(UfoSaucerWreck, RisesAlongItsUpAxisThenFalls) {
    struct Case {
        const char* name;
        bool bWater;
        // 100 / 256 s, and twice that under water.
        double stopsAfter;
    };
    for (const Case& c : {Case{"normal scroll speed", false, 0.39}, Case{"under water", true, 0.78}}) {
        SCOPED_TRACE(c.name);
        SaucerRig s;
        for (GameController* gc : {s.rig.serverController(), s.rig.clientController()}) {
            gc->getScrollDirection().setValue(HALF_PI);
            if (c.bWater) gc->getBackground()->sceneryKind = PlanetData::SCENERY_WATER;
        }
        UfoSaucerWreck* w = s.wreck(Vector(0.0f, 0.0f), 0.0f, Vector(0.0f, 100.0f));
        ASSERT_NE(w, nullptr);
        int frames = 0;
        while (w->velocity.y > 0.0f && frames < 200) {
            s.rig.step(1);
            ++frames;
        }
        // Frames of 0.02 s: the first at or past the stop.
        EXPECT_GE(frames * GameRig::FRAME, c.stopsAfter);
        EXPECT_LT((frames - 1) * GameRig::FRAME, c.stopsAfter + 0.005);
        EXPECT_NEAR(w->velocity.x, 0.0f, 1e-3f);
        // Risen about v^2 / 2a.
        EXPECT_NEAR(w->position.y, c.bWater ? 39.0f : 19.5f, 1.5f);
        UfoSaucerWreck* twin = s.rig.twinOnClient(w);
        ASSERT_NE(twin, nullptr);
        EXPECT_NEAR(twin->position.y, w->position.y, 0.1f);
        // Then it falls, on every peer alike.
        s.rig.step(5);
        EXPECT_LT(w->velocity.y, 0.0f);
        EXPECT_LT(twin->velocity.y, 0.0f);
    }
}

TEST(UfoSaucerWreck, SpinKeepsItsSideAndGrows) {
    struct Case {
        float rz, delta, expected;
    };
    const Case cases[] = {
        {0.5f, 0.1f, 1.1f},
        {-0.5f, 0.1f, -1.1f},
        {0.0f, 0.1f, -0.6f},
        {3.0f, 0.5f, 6.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(UfoSaucerWreck::spinStep(c.rz, c.delta), c.expected) << c.rz;
    SaucerRig s;
    UfoSaucerWreck* w = s.wreck(Vector(0.0f, 0.0f), 0.25f, Vector());
    s.rig.step(10);
    // Ten frames of 0.02 s at 6 radians per second, from the half-float angle.
    EXPECT_NEAR(w->rotation.z, 0.25f + 1.2f, 2e-3f);
}

TEST(UfoSaucerWreck, OffScreenGoesEverywhereWithoutPoints) {
    SaucerRig s;
    PlayerInfo* player = firstPlayer(s);
    ASSERT_NE(player, nullptr);
    const int32_t score = player->score;
    UfoSaucerWreck* on = s.wreck(Vector(0.0f, 0.0f), 0.0f, Vector());
    UfoSaucerWreck* off = s.wreck(Vector(0.0f, 5000.0f), 0.0f, Vector());
    const int32_t onUid = on->objectUID, offUid = off->objectUID;
    s.rig.step(3);
    EXPECT_EQ(GameRig::twin<UfoSaucerWreck>(s.rig.server, offUid), nullptr);
    EXPECT_EQ(GameRig::twin<UfoSaucerWreck>(s.rig.client, offUid), nullptr);
    EXPECT_NE(GameRig::twin<UfoSaucerWreck>(s.rig.client, onUid), nullptr);
    EXPECT_EQ(player->score, score);
    EXPECT_EQ(s.rig.soundStarts(findSoundResource(L"explosionMedium")), 0);
    EXPECT_TRUE(s.rig.inLockStep(false));
}

TEST(UfoSaucerWreck, TrailAndSparksOnlyWithDetail) {
    struct Case {
        const char* name;
        int detail;
        bool bTrail;
        size_t sparks;
    };
    for (const Case& c : {Case{"detail on", 1, true, 1}, Case{"detail off", 0, false, 0}}) {
        SCOPED_TRACE(c.name);
        SaucerRig s;
        s.rig.global->config.detailLevel = c.detail;
        // Past the wave's first 5 s: no early-kill bonus.
        for (GameController* gc : {s.rig.serverController(), s.rig.clientController()})
            gc->getAwards().waveStats.playTime = 10.0;
        PlayerInfo* player = firstPlayer(s);
        GameObject* shot = playerShot(s);
        UfoSaucerWreck* w = s.wreck(Vector(0.0f, 0.0f), 0.0f, Vector());
        s.rig.step(10);
        UfoSaucerWreck* twin = s.rig.twinOnClient(w);
        ASSERT_NE(twin, nullptr);
        // The trail's puffs go first in the back layer, under the rest.
        OqaBase* back = s.layer(s.rig.client, LAYER_EFFECTS_BACK);
        const bool bFirstIsSmoke = back->firstChild && dynamic_cast<SmokeEffect*>(static_cast<OqaBase*>(back->firstChild));
        EXPECT_EQ(bFirstIsSmoke, c.bTrail);
        EXPECT_EQ(!s.childrenOf<SmokeEffect>(s.rig.client, LAYER_EFFECTS_BACK).empty(), c.bTrail);
        EXPECT_TRUE(s.childrenOf<SmokeEffect>(s.rig.server, LAYER_EFFECTS_BACK).empty());
        const int32_t score = player->score;
        // A hit rings; the lethal one bangs instead.
        s.hit(w, shot, 100);
        s.rig.step(25);
        EXPECT_EQ(s.groupStarts(L"ricochets"), 1);
        s.hit(w, shot, 5000);
        s.rig.step(1);
        EXPECT_EQ(s.groupStarts(L"ricochets"), 1);
        EXPECT_EQ(s.rig.soundStarts(findSoundResource(L"explosionMedium")), 1);
        EXPECT_EQ(s.childrenOf<SpriteBurstEmitter>(s.rig.client, LAYER_EFFECTS_FRONT).size(), c.sparks);
        EXPECT_EQ(s.childrenOf<SmokeEmitter>(s.rig.client, LAYER_EFFECTS_FRONT).size(), 1u);
        // 1337 at the easiest setting.
        EXPECT_EQ(player->score - score, 1337);
    }
}

TEST(UfoSaucerWreckMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        std::function<void(SaucerRig&, UfoSaucerWreck*, Packet&)> write;
        const char* reason;
    };
    // The construct call carries position x, y, angle and velocity x, y as
    // halves, ending 8, 6, 4, 2 and 0 bytes before the packet's end; the
    // spoiled code is one no writer makes (a half cannot hold a value that
    // is not finite).
    auto spoiled = [](int back) {
        return [back](SaucerRig& s, UfoSaucerWreck* w, Packet& p) {
            UfoSaucerWreckConstructRPC call(w, Vector(10.0f, 20.0f), 0.5f, Vector(30.0f, 40.0f));
            s.rig.server->queueRPC(&call, &p);
            p.buffer[p.usedLength() - back - 2] = 0xFF;
            p.buffer[p.usedLength() - back - 1] = 0x7F;
        };
    };
    const Case cases[] = {
        {"a position x past the half floats", spoiled(8), "bad half float"},
        {"a position y past the half floats", spoiled(6), "bad half float"},
        {"an angle past the half floats", spoiled(4), "bad half float"},
        {"a velocity x past the half floats", spoiled(2), "bad half float"},
        {"a velocity y past the half floats", spoiled(0), "bad half float"},
        {"a state whose velocity is past the half floats",
         [](SaucerRig& s, UfoSaucerWreck* w, Packet& p) {
             // A speed no other field of the state holds, found by its code and spoiled.
             const Vector kept = w->velocity;
             w->velocity = Vector(0.0f, 1234.0f);
             s.rig.server->sendCopyObject(w, &p);
             w->velocity = kept;
             const uint16_t code = Packet::floatToHalf(1234.0f);
             int found = 0;
             for (int i = 0; i + 1 < static_cast<int>(p.usedLength()); ++i)
                 if (p.buffer[i] == static_cast<uint8_t>(code) && p.buffer[i + 1] == static_cast<uint8_t>(code >> 8)) {
                     p.buffer[i] = 0xFF;
                     p.buffer[i + 1] = 0x7F;
                     ++found;
                 }
             ASSERT_EQ(found, 1);
         },
         "bad half float"},
        {"a damage call whose attacker is a navigator",
         [](SaucerRig& s, UfoSaucerWreck* w, Packet& p) {
             UfoSaucerWreckOnDeathRPC call(w, nullptr);
             std::get<0>(call.arguments) = w->navigator.get();
             s.rig.server->queueRPC(&call, &p);
         },
         "wrong class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaucerRig s;
        UfoSaucerWreck* w = s.wreck(Vector(0.0f, 0.0f), 0.0f, Vector());
        s.rig.step(3);
        ASSERT_NE(s.rig.twinOnClient(w), nullptr);
        Packet hostile(PACKET_NETWORK);
        s.rig.onServer([&] { c.write(s, w, hostile); });
        EXPECT_FALSE(RolePair::deliver(hostile, s.rig.client));
        EXPECT_EQ(s.rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(s.rig.readLog().find(c.reason), std::string::npos) << s.rig.readLog();
        s.rig.step(3);
    }
}

TEST(UfoSaucerWreck, LateJoinerTakesTheStageAndTheVelocity) {
    SaucerRig s;
    UfoSaucerChick* damaged = s.make<UfoSaucerChick>(Vector(-100.0f, 100.0f));
    UfoSaucerRazizor* whole = s.make<UfoSaucerRazizor>(Vector(100.0f, 100.0f));
    GameObject* by = s.shooter();
    // Thrown sideways and up: its velocity changes every frame.
    UfoSaucerWreck* w = s.wreck(Vector(0.0f, 0.0f), 0.5f, Vector(-37.3f, 90.1f));
    s.rig.step(2);
    s.hit(damaged, by, 300);
    s.rig.step(10);
    GameClient* late = s.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* joinedDamaged = GameRig::twin<UfoSaucerChick>(late, damaged->objectUID);
    auto* joinedWhole = GameRig::twin<UfoSaucerRazizor>(late, whole->objectUID);
    auto* joinedWreck = GameRig::twin<UfoSaucerWreck>(late, w->objectUID);
    ASSERT_NE(joinedDamaged, nullptr);
    ASSERT_NE(joinedWhole, nullptr);
    ASSERT_NE(joinedWreck, nullptr);
    // The stage's picture as soon as the state is in.
    EXPECT_EQ(joinedDamaged->maxHitPoints, 500);
    EXPECT_EQ(joinedDamaged->hitPoints, 200);
    EXPECT_EQ(joinedDamaged->damageStage, 1);
    EXPECT_EQ(joinedDamaged->pSkin, findGameResource<Skin>(L"ufoPilot:3"));
    EXPECT_EQ(joinedWhole->damageStage, 0);
    EXPECT_EQ(joinedWhole->pSkin, findGameResource<Skin>(L"ufoPilot:4"));
    // The wreck goes on with the server's velocity to half precision.
    EXPECT_NEAR(joinedWreck->velocity.x, w->velocity.x, 0.05f);
    EXPECT_NEAR(joinedWreck->velocity.y, w->velocity.y, 0.1f);
    EXPECT_EQ(joinedWreck->velocity.z, 0.0f);
    s.rig.step(5);
    EXPECT_NEAR(joinedWreck->position.x, w->position.x, 0.2f);
    EXPECT_NEAR(joinedWreck->position.y, w->position.y, 0.2f);
    EXPECT_TRUE(s.rig.inLockStep(false));
}
