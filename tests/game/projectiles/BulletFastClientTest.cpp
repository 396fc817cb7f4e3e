// A fast bullet on a client: the streak grows out of the muzzle and is cut
// at its hit point (the gatling's shows whole at once); the impact effects
// by detail; and what a hostile server may send: a bare base by class ID,
// a hit naming something that is not a circle.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <typeinfo>

#include "../enemies/EnemyProbes.h"
#include "BulletRig.h"
#include "app/GameConfiguration.h"
#include "engine/core/object/BasicLink.h"
#include "engine/net/NetRole.h"
#include "fx/ClippedQuad.h"
#include "fx/FlareEffect.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/controller/GameController.h"
#include "game/effects/FadingFlash.h"
#include "game/effects/SparkParticle.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameResource.h"
#include "game/program/GameGlobal.h"
#include "game/projectiles/BulletCorn.h"
#include "game/projectiles/BulletCornWeapon.h"
#include "game/projectiles/BulletGatling.h"
#include "game/projectiles/BulletGatlingB.h"
#include "game/projectiles/BulletGatlingC.h"
#include "game/projectiles/BulletHyperGun.h"
#include "game/projectiles/BulletHyperGun0.h"
#include "game/projectiles/BulletHyperGun1.h"
#include "game/projectiles/BulletMachineGun0.h"
#include "game/projectiles/BulletMachineGun1.h"
#include "game/projectiles/BulletMachineGun2.h"
#include "game/projectiles/BulletRPCs.h"
#include "game/projectiles/BulletSatelliteMicrogun.h"
#include "game/projectiles/BulletThickLaserRed.h"
#include "game/vocabulary/PlayLayer.h"

namespace {

// The hidden fractions of the streak at its tail (left) and head (right).
struct StreakCut {
    float tail;
    float head;
};

StreakCut cutOf(const BulletFast* bullet) {
    const Vertex* s = bullet->streak->pSource->vertexBuffer.data;
    const Vertex* v = bullet->streak->vertexBuffer.data;
    const float w = s[1].x - s[0].x;
    return {(v[0].x - s[0].x) / w, (s[1].x - v[1].x) / w};
}

// Client frames until the client's copy has flown that far (at most 40).
BulletFast* clientCopyAt(BulletRig& rig, const BulletFast* onServer, float travelled) {
    for (int i = 0; i < 40; ++i) {
        BulletFast* twin = rig.twinOnClient(onServer);
        if (twin && twin->travelled >= travelled) return twin;
        rig.frame(1);
    }
    return nullptr;
}

using MakeBullet = std::function<BulletFast*()>;

}  // namespace

// The hyper gun's streak 100 long at 30 units a frame, the gatling's at 20;
// the target's near edge 300 units ahead of the muzzle.
TEST(BulletFastClient, StreakClipping) {
    struct Case {
        const char* name;
        MakeBullet make;
        float speed;
        bool bTarget;
        float travelled;
        StreakCut cut;
    };
    const Case cases[] = {
        {"hyper gun, first frame", [] { return new BulletHyperGun1(); }, 1500.0f, false, 30.0f, {0.7f, 0.0f}},
        {"hyper gun, two frames", [] { return new BulletHyperGun1(); }, 1500.0f, false, 60.0f, {0.4f, 0.0f}},
        {"hyper gun, out of the muzzle", [] { return new BulletHyperGun1(); }, 1500.0f, false, 120.0f, {0.0f, 0.0f}},
        {"hyper gun, 30 into the target", [] { return new BulletHyperGun1(); }, 1500.0f, true, 330.0f, {0.0f, 0.3f}},
        {"hyper gun, 90 into the target", [] { return new BulletHyperGun1(); }, 1500.0f, true, 390.0f, {0.0f, 0.9f}},
        {"gatling, first frame", [] { return new BulletGatling(); }, 1000.0f, false, 20.0f, {0.0f, 0.0f}},
        {"gatling, 20 into the target", [] { return new BulletGatlingB(); }, 1000.0f, true, 320.0f, {0.0f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletRig rig;
        if (c.bTarget) rig.target(Vector(20, 0, 0), 20);
        BulletFast* bullet = c.make();
        rig.shootMade(bullet, rig.serverPlayer(), Vector(-300, 0, 0), 0.0f, c.speed);
        BulletFast* twin = clientCopyAt(rig, bullet, c.travelled);
        ASSERT_NE(twin, nullptr);
        ASSERT_EQ(twin->travelled, c.travelled);
        const StreakCut cut = cutOf(twin);
        EXPECT_NEAR(cut.tail, c.cut.tail, 1e-5f);
        EXPECT_NEAR(cut.head, c.cut.head, 1e-5f);
        // The server's copy is never clipped.
        const StreakCut serverCut = cutOf(bullet);
        EXPECT_EQ(serverCut.tail, 0.0f);
        EXPECT_EQ(serverCut.head, 0.0f);
    }
}

// What a hit leaves in the client's front effects layer, by detail setting;
// the server makes none.
TEST(BulletFastClient, ImpactEffectsByDetail) {
    struct Case {
        const char* name;
        MakeBullet make;
        int32_t detail;
        int flashes;
        int flares;
        int bursts;
        int kernels;
    };
    const Case cases[] = {
        {"corn, low", [] { return new BulletCornWeapon(); }, 0, 0, 0, 0, 1},
        {"corn, high", [] { return new BulletCornWeapon(); }, 1, 0, 0, 1, 1},
        {"gatling, low", [] { return new BulletGatlingC(); }, 0, 0, 0, 0, 0},
        {"gatling, high", [] { return new BulletGatlingC(); }, 1, 0, 1, 0, 0},
        {"hyper gun, low", [] { return new BulletHyperGun0(); }, 0, 0, 0, 0, 0},
        {"hyper gun, high", [] { return new BulletHyperGun0(); }, 1, 1, 0, 0, 0},
        {"machine gun, low", [] { return new BulletMachineGun1(); }, 0, 0, 0, 0, 0},
        {"machine gun, high", [] { return new BulletMachineGun2(); }, 1, 1, 0, 0, 0},
        {"micro gun, low", [] { return new BulletSatelliteMicrogun(); }, 0, 0, 0, 0, 0},
        {"micro gun, high", [] { return new BulletSatelliteMicrogun(); }, 1, 0, 1, 1, 0},
        {"thick laser, low", [] { return new BulletThickLaserRed(); }, 0, 1, 0, 0, 0},
        {"thick laser, high", [] { return new BulletThickLaserRed(); }, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletRig rig;
        rig.global->config.detailLevel = c.detail;
        rig.target(Vector(20, 0, 0), 20);
        BulletFast* bullet = c.make();
        rig.shootMade(bullet, rig.serverPlayer(), Vector(-300, 0, 0), 0.0f, 1500.0f);
        const int32_t uid = bullet->objectUID;
        // Hit in the tenth frame; the client follows in the next ones.
        rig.frame(11);
        for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
            const bool bClient = role == rig.client;
            SCOPED_TRACE(bClient ? "client" : "server");
            auto* twin = dynamic_cast<BulletFast*>(role->lookupObject(uid));
            ASSERT_NE(twin, nullptr);
            ASSERT_TRUE(twin->bStopped);
            int flashes = 0, flares = 0, bursts = 0, kernels = 0;
            OqaBase* effects = BulletRig::layer(role, LAYER_EFFECTS_FRONT);
            for (BasicLink* link = effects->firstChild; link; link = link->next) {
                if (dynamic_cast<FadingFlash*>(link)) ++flashes;
                if (dynamic_cast<FlareEffect*>(link)) ++flares;
                if (dynamic_cast<SpriteBurstEmitter*>(link)) ++bursts;
                if (dynamic_cast<SparkParticle*>(link)) ++kernels;
            }
            EXPECT_EQ(flashes, bClient ? c.flashes : 0);
            EXPECT_EQ(flares, bClient ? c.flares : 0);
            EXPECT_EQ(bursts, bClient ? c.bursts : 0);
            EXPECT_EQ(kernels, bClient ? c.kernels : 0);
            // The corn's kernel is gone on every peer.
            if (auto* corn = dynamic_cast<BulletCorn*>(twin)) {
                EXPECT_TRUE(corn->bHit);
            }
        }
    }
}

// What each kind's impact shows at high detail: a flash of a named picture,
// colour, start scale and age rate, or a flare of the first small frame,
// colour, size and speed.
TEST(BulletFastClient, ImpactEffectArguments) {
    struct Case {
        const char* name;
        MakeBullet make;
        const wchar_t* flashSkin;  // null: a flare
        uint32_t colour;
        float size;
        double rate;
    };
    const Case cases[] = {
        {"gatling", [] { return new BulletGatling(); }, nullptr, 0xffffffffu, 1.0f, 6.0},
        {"gatling C", [] { return new BulletGatlingC(); }, nullptr, 0xffffffffu, 1.0f, 6.0},
        {"hyper gun 0", [] { return new BulletHyperGun0(); }, L"flareMy:2", 0xffffffffu, 1.0f, 8.0},
        {"hyper gun 1", [] { return new BulletHyperGun1(); }, L"flareMy:2", 0xffffffffu, 1.0f, 8.0},
        {"machine gun 0", [] { return new BulletMachineGun0(); }, L"flareMy:0", 0xff80ffffu, 0.75f, 8.0},
        {"machine gun 1", [] { return new BulletMachineGun1(); }, L"flareMy:0", 0xff80ffffu, 1.0f, 8.0},
        {"machine gun 2", [] { return new BulletMachineGun2(); }, L"flareMy:0", 0xff80ffffu, 1.25f, 8.0},
        {"micro gun", [] { return new BulletSatelliteMicrogun(); }, nullptr, 0xff80ffffu, 1.0f, 8.0},
        {"thick laser", [] { return new BulletThickLaserRed(); }, L"flareMy:1", 0xffffffffu, 9.0f, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletRig rig;
        rig.global->config.detailLevel = 1;
        rig.target(Vector(20, 0, 0), 20);
        BulletFast* bullet = c.make();
        rig.shootMade(bullet, rig.serverPlayer(), Vector(-300, 0, 0), 0.0f, 1500.0f);
        rig.frame(11);
        FadingFlash* flash = nullptr;
        FlareEffect* flare = nullptr;
        for (BasicLink* link = BulletRig::layer(rig.client, LAYER_EFFECTS_FRONT)->firstChild; link; link = link->next) {
            if (auto* f = dynamic_cast<FadingFlash*>(link)) flash = f;
            if (auto* f = dynamic_cast<FlareEffect*>(link)) flare = f;
        }
        if (c.flashSkin) {
            ASSERT_NE(flash, nullptr);
            EXPECT_EQ(flare, nullptr);
            EXPECT_EQ(flash->pSkin, findGameResource<Skin>(c.flashSkin));
            EXPECT_EQ(flash->color, c.colour);
            EXPECT_EQ(flash->startScale, c.size);
            EXPECT_EQ(flash->rate, c.rate);
        } else {
            ASSERT_NE(flare, nullptr);
            EXPECT_EQ(flash, nullptr);
            Texture* small = findGameResource<Texture>(L"flareSmall");
            ASSERT_NE(small, nullptr);
            EXPECT_EQ(flare->pSkin, small->skins[0]);
            EXPECT_EQ(flare->color, c.colour);
            EXPECT_EQ(flare->size, c.size);
            EXPECT_EQ(flare->speed, c.rate);
        }
    }
}

// A server may spawn a base without a streak by class ID and name anything
// in a hit: the client copies, ticks and draws the bare bullet, and refuses
// a hit naming an object that is not a circle, ending the game without a crash.
TEST(BulletFastClient, HostileServer) {
    BulletRig rig;
    ProbeEnemy* enemy = rig.target(Vector(20, 0, 0), 20);
    BulletHyperGun* bare = nullptr;
    rig.onServer([&] {
        bare = createInOrder(new BulletHyperGun(), BulletRig::layer(rig.server, LAYER_PLAYER_BULLETS),
                             [](BulletHyperGun*) {});
    });
    rig.frame(3);
    BulletHyperGun* twin = rig.twinOnClient(bare);
    ASSERT_NE(twin, nullptr);
    EXPECT_FALSE(twin->hasStreak());
    rig.onClient([&] { twin->render(); });
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
    // The enemy itself in place of its circle.
    rig.onServer([&] {
        BulletCollideAtRPC(bare, reinterpret_cast<CollisionCircle*>(static_cast<OqaBase*>(enemy)), Vector(1, 2, 0))
            .queue();
    });
    rig.frame(2);
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
    EXPECT_EQ(ProbeEnemy::count(enemy->objectUID, false, 'd'), 0);
}
