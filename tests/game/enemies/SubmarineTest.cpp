// The submarine on a server and a client: bursts of three torpedoes heading
// pi (mirrored or not) each restarting the launch recoil, the damaged
// picture from 2250 hit points, and no death debris at detail 0.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "CaveRig.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/DebrisEmitter.h"
#include "game/enemies/Submarine.h"
#include "game/program/GameGlobal.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletTorpedo.h"

namespace {

template <class T>
int countIn(NetRole* role, PlayLayer layer) {
    int n = 0;
    for (BasicLink* l = GameRig::controllerOf(role)->getLayer(layer)->firstChild; l; l = l->next)
        n += dynamic_cast<T*>(static_cast<OqaBase*>(l)) != nullptr;
    return n;
}

}  // namespace

TEST(Submarine, TorpedoBurstsHeadingPiEachRestartingTheRecoil) {
    for (bool bMirrored : {false, true}) {
        SCOPED_TRACE(bMirrored ? "mirrored" : "plain");
        CaveLevelSpec spec;
        spec.bSubmarineMirrored = bMirrored;
        CaveRig cave(spec);
        // Delays fall on eighths of a second.
        cave.rig.frameLength = 0.125;
        Submarine* sub = cave.spawn(false, false, false, true).submarine;
        ASSERT_NE(sub, nullptr);
        const double start = cave.rig.time;
        std::set<int32_t> seen, seenOnClient;
        std::vector<double> launches;
        for (int i = 0; i < 205; ++i) {
            cave.rig.step(1);
            for (BulletTorpedo* t : IceRig::liveIn<BulletTorpedo>(cave.rig.server, LAYER_ENEMY_BULLETS)) {
                if (!seen.insert(t->objectUID).second) continue;
                launches.push_back(cave.rig.time - start);
                EXPECT_FLOAT_EQ(t->heading, PI);
            }
            // Each launch sets the client's recoil back to 1 (one tick since).
            for (BulletTorpedo* t : IceRig::liveIn<BulletTorpedo>(cave.rig.client, LAYER_ENEMY_BULLETS)) {
                if (!seenOnClient.insert(t->objectUID).second) continue;
                EXPECT_FLOAT_EQ(t->heading, PI);
                EXPECT_GE(cave.rig.twinOnClient(sub)->recoil.value, 0.87f);
            }
        }
        EXPECT_EQ(seenOnClient.size(), 4u);
        // The first 12.5 s after the first tick, three 1 s apart, the next burst 10 s after the last.
        ASSERT_EQ(launches.size(), 4u);
        // (A shot falls on the first frame after its time.)
        EXPECT_NEAR(launches[0], 12.5, 0.26);
        EXPECT_NEAR(launches[1] - launches[0], 1.0, 0.13);
        EXPECT_NEAR(launches[2] - launches[1], 1.0, 0.13);
        EXPECT_NEAR(launches[3] - launches[2], 10.0, 0.13);
        EXPECT_EQ(sub->scale.x, bMirrored ? -1.0f : 1.0f);
    }
}

TEST(Submarine, DamagedPictureFrom2250) {
    struct Case {
        int32_t damage;
        int32_t skin;
    };
    const Case cases[] = {{2249, 0}, {2250, 1}};
    for (const Case& c : cases) {
        CaveRig cave;
        Submarine* sub = cave.spawn(false, false, false, true).submarine;
        ASSERT_NE(sub, nullptr);
        cave.rig.step(2);
        EXPECT_EQ(sub->hitPoints, 4500);
        EXPECT_EQ(sub->points, 8000);
        GameObject* shot = cave.ice.shooter();
        cave.rig.onServer([&] { sub->takeDamage(nullptr, shot, c.damage, 0x40, false, nullptr, sub->position); });
        cave.rig.step(2);
        Texture* pictures = findTextureResource(L"submarine");
        ASSERT_NE(pictures, nullptr);
        EXPECT_EQ(sub->pSkin, pictures->skins[static_cast<size_t>(c.skin)]) << c.damage;
        EXPECT_EQ(cave.rig.twinOnClient(sub)->pSkin, pictures->skins[static_cast<size_t>(c.skin)]) << c.damage;
    }
}

TEST(Submarine, DeathDebrisOnlyAboveDetailZero) {
    for (int32_t detail : {0, 1}) {
        CaveRig cave;
        cave.rig.global->config.detailLevel = detail;
        Submarine* sub = cave.spawn(false, false, false, true).submarine;
        ASSERT_NE(sub, nullptr);
        cave.rig.step(2);
        GameObject* shot = cave.ice.shooter();
        cave.rig.onServer([&] { sub->takeDamage(nullptr, shot, 5000, 0x40, false, nullptr, sub->position); });
        cave.rig.step(1);
        EXPECT_EQ(countIn<DebrisEmitter>(cave.rig.client, LAYER_EFFECTS_FRONT), detail > 0 ? 1 : 0) << detail;
        EXPECT_EQ(countIn<AirBubbleEmitter>(cave.rig.client, LAYER_EFFECTS_FRONT), 1) << detail;
    }
}
