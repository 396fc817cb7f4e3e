// The sphere ship in a local game: its three bolts, its damage pictures and
// stage effects, its exhausts and its death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ArmouredRig.h"
#include "app/Global.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/SphereShip5.h"
#include "game/projectiles/BulletBolt5.h"

namespace {

// The bolts come back in the layer's child order, and the caller relies on that order when it
// pairs server[i] with client[i]. Children of other classes are skipped.
std::vector<BulletBolt5*> sphereBoltsIn(OqaBase* layer) {
    std::vector<BulletBolt5*> bolts;
    for (BasicLink* link = layer->firstChild; link; link = link->next)
        if (auto* bolt = dynamic_cast<BulletBolt5*>(static_cast<OqaBase*>(link))) bolts.push_back(bolt);
    return bolts;
}

// b - a turned into [0, 2 pi).
float sphereTurnBetween(float a, float b) {
    // fmod keeps the sign of its first argument, so a heading that has wrapped past zero gives a
    // negative remainder. From 5.0 to 0.811 it gives -4.189, and adding a full turn makes that
    // 2.094, a third of a turn.
    float d = std::fmod(b - a, TWO_PI);
    if (d < 0.0f) d += TWO_PI;
    return d;
}

}  // namespace

// Fires the same attack four times and pairs the bolts by index. UIDs and headings are compared
// for exact equality, so even a rounding difference between the peers fails.
TEST(SphereShip5, ThreeBoltsAThirdOfATurnApartAlikeOnBothPeers) {
    ArmouredRig a;
    SphereShip5* e = a.make<SphereShip5>();
    a.rig.step(3);
    const Vector at(10.0f, 90.0f);
    std::vector<float> rotations;
    for (int shot = 0; shot < 4; ++shot) {
        SCOPED_TRACE(shot);
        // All four shots pass the same point, so the differing headings checked after the loop
        // cannot come from this argument.
        a.rig.onServer([&] { EnemyAttackRPC::send(e, at, 0); });
        a.rig.step(1);
        const std::vector<BulletBolt5*> server = sphereBoltsIn(a.serverLayer(LAYER_ENEMY_BULLETS));
        const std::vector<BulletBolt5*> client = sphereBoltsIn(a.clientLayer(LAYER_ENEMY_BULLETS));
        // These stop the test at once because the loop below indexes both lists up to 2, and a
        // shorter list would be read past its end.
        ASSERT_EQ(server.size(), 3u);
        ASSERT_EQ(client.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(server[i]->objectUID, client[i]->objectUID);
            EXPECT_EQ(server[i]->heading, client[i]->heading);
            EXPECT_EQ(server[i]->speed, 256.0f);
        }
        // Both angles are measured from the first bolt: 2 pi / 3 = 2.0943951 and 4 pi / 3 =
        // 4.1887902. The order of the bolts therefore matters, while the common rotation cancels
        // out.
        EXPECT_NEAR(sphereTurnBetween(server[0]->heading, server[1]->heading), 2.0943951f, 1e-5f);
        EXPECT_NEAR(sphereTurnBetween(server[0]->heading, server[2]->heading), 4.1887902f, 1e-5f);
        rotations.push_back(server[0]->heading);
        // The bolts must go before the next shot, or the exact count of three would see the old
        // ones too.
        a.rig.onServer([&] {
            for (BulletBolt5* bolt : server) bolt->requestDelete();
        });
        a.rig.step(2);
    }
    // The common rotation is drawn anew each time.
    std::sort(rotations.begin(), rotations.end());
    // std::unique drops only neighbouring equals, hence the sort first. It returns end() just when
    // no two rotations are equal.
    EXPECT_EQ(std::unique(rotations.begin(), rotations.end()), rotations.end());
    EXPECT_TRUE(a.rig.inLockStep());
}

TEST(SphereShip5, StageEffectsOncePerChangeAndTheLethalHit) {
    struct Case {
        const char* name;
        std::vector<int32_t> hits;
        // A stage of -1 marks a death: the explosion is then expected once and the picture checks
        // are skipped.
        int32_t stage;
        int clangs, debris, irons;
    };
    // 5000 hit points in three stages: 3334 and 1668 begin the next.
    const Case cases[] = {
        {"a scratch", {100}, 0, 0, 0, 1},
        {"one stage at a time", {1666, 1666}, 2, 2, 2, 2},
        {"a skipped stage", {3334}, 2, 1, 1, 1},
        {"the lethal hit", {5000}, -1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmouredRig a;
        SphereShip5* e = a.make<SphereShip5>();
        // Past the sound groups' least intervals.
        a.rig.step(20);
        SphereShip5* twin = a.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        Sound* clang = findSoundResource(L"impactMetal1");
        Sound* bang = findSoundResource(L"explosionMedium");
        OqaBase* effects = a.clientLayer(LAYER_EFFECTS_FRONT);
        // The starts are compared as differences, so sounds played while the ship was set up do
        // not count.
        const int clangsBefore = a.rig.soundStarts(clang);
        const int ironsBefore = a.groupStarts(L"impactIrons");
        const int bangsBefore = a.rig.soundStarts(bang);
        for (int32_t damage : c.hits) {
            a.hit(e, damage, e->position);
            // The debris check counts emitters still in the layer, so the first hit's emitter has
            // to outlast the wait after the second hit as well.
            a.rig.step(15);
        }
        EXPECT_EQ(a.rig.soundStarts(clang) - clangsBefore, c.clangs);
        EXPECT_EQ(ArmouredRig::countIn<DebrisEmitter>(effects), c.debris);
        EXPECT_EQ(a.groupStarts(L"impactIrons") - ironsBefore, c.irons);
        EXPECT_EQ(a.rig.soundStarts(bang) - bangsBefore, c.stage < 0 ? 1 : 0);
        // Leaves before e and twin are used again, since the ship has died in this case.
        if (c.stage < 0) continue;
        Texture* frames = findTextureResource(L"sphereship5");
        for (SphereShip5* copy : {e, twin}) {
            EXPECT_EQ(copy->damageStage, c.stage);
            EXPECT_EQ(copy->pSkin, frames->skins[static_cast<size_t>(c.stage)]);
        }
    }
}

TEST(SphereShip5, DeathWithAndWithoutDetail) {
    struct Case {
        const char* name;
        int detail;
        int sparks;
    };
    const Case cases[] = {{"detail on", 1, 1}, {"detail off", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmouredRig a;
        // Set after the rig is built and before the ship is made. The setting is global and
        // outlives the rig, so the end of the loop puts it back to 1.
        GLOBAL->config.detailLevel = c.detail;
        SphereShip5* e = a.make<SphereShip5>();
        a.rig.step(3);
        a.hit(e, 5000, e->position);
        a.rig.step(1);
        OqaBase* effects = a.clientLayer(LAYER_EFFECTS_FRONT);
        EXPECT_EQ(ArmouredRig::countIn<SpriteBurstEmitter>(effects), c.sparks);
        EXPECT_EQ(ArmouredRig::countIn<FlamingDebrisEmitter>(effects), 1);
        EXPECT_EQ(ArmouredRig::countIn<FlamingDebrisEmitter>(a.serverLayer(LAYER_EFFECTS_FRONT)), 0);
        GLOBAL->config.detailLevel = 1;
    }
}

TEST(SphereShip5, ExhaustsSitOnTheirMountsOnTheClientOnly) {
    ArmouredRig a;
    // Placed away from the origin, so an exhaust left at its default position could not pass for a
    // mounted one.
    SphereShip5* e = a.make<SphereShip5>(Vector(40.0f, 60.0f));
    a.rig.step(4);
    SphereShip5* twin = a.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    const float facing = twin->navigator->getFacing();
    struct Mount {
        float x, y, direction;
        int particles;
        float size, speed;
    };
    // The first two mounts mirror each other across the y axis: x changes sign and the direction d
    // becomes pi - d, so -pi / 4 turns into 1.25 pi.
    const Mount mounts[3] = {{27.0f, -34.0f, -QUARTER_PI, 10, 0.6f, 64.0f},
                             {-27.0f, -34.0f, 1.25f * PI, 10, 0.6f, 64.0f},
                             {0.0f, -32.0f, -HALF_PI, 20, 0.75f, 128.0f}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ExhaustEmitter& exhaust = twin->exhaust(i);
        const float c = std::cos(facing), s = std::sin(facing);
        // The mount is rotated by the facing and then added to the ship's position. For a ship at
        // (40, 60) the first mount is at (67, 26) with facing 0, and at (74, 87) with a quarter
        // turn.
        EXPECT_NEAR(exhaust.position.x, twin->position.x + c * mounts[i].x - s * mounts[i].y, 1e-3f);
        EXPECT_NEAR(exhaust.position.y, twin->position.y + s * mounts[i].x + c * mounts[i].y, 1e-3f);
        EXPECT_NEAR(exhaust.angle, facing + mounts[i].direction, 1e-5f);
        EXPECT_EQ(exhaust.count, mounts[i].particles);
        EXPECT_EQ(exhaust.size, mounts[i].size);
        EXPECT_EQ(exhaust.speed, mounts[i].speed);
        EXPECT_EQ(exhaust.width, 12.0f);
        EXPECT_EQ(exhaust.colour, 0xffffff80u);
        // The server never places them.
        EXPECT_EQ(e->exhaust(i).position, Vector());
    }
}
