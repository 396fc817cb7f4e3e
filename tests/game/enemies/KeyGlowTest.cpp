// The key glow: its size, its 15 + 1 s life on every peer, the key it
// promises, the clients-only animation, a drawn frame, and the controller's
// timer that paces the glows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "EnemyProbes.h"
#include "app/GodCoronaSkin.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/collectibles/CollectibleKey.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/controller/GameController.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/KeyGlow.h"
#include "game/enemies/KeyGlowRPCs.h"
#include "platform/ProgramRandom.h"
#include "support/GameRig.h"
#include "support/GraphicsScene.h"

namespace {

// A rig whose resources hold "godcorona2:0": one 4 x 4 white frame.
struct GlowRig {
    GameRig rig{fullGame()};
    std::unique_ptr<Texture> texture = solidTexture(0xFFFFFFFFu, false);
    GameController* gc = nullptr;

    GlowRig() {
        rig.resources->addResource(L"godcorona2:0", texture->skins[0]);
        // The key's and the other drops' pictures.
        rig.addDataSetStubs();
        gc = GameRig::controllerOf(rig.server);
    }

    ProbeEnemy* glowingEnemy(float glowSize, float scaleX) {
        ProbeEnemy* enemy = makeEnemyOnServer<ProbeEnemy>(rig, gc->getLayer(LAYER_ENEMIES), 5);
        rig.step(2);
        // Each peer's copy sizes the glow itself, as an enemy class would.
        for (ProbeEnemy* e : {enemy, rig.twinOnClient(enemy)}) {
            e->keyGlowSize = glowSize;
            e->scale = Vector(scaleX, 1.0f, 1.0f);
            e->updateVisuals();
        }
        rig.onServer([&] { EnemyCreateKeyGlowRPC::send(enemy); });
        return enemy;
    }

    int keysDropped(NetRole* role) {
        int keys = 0;
        OqaBase* layer = GameRig::controllerOf(role)->getLayer(LAYER_COLLECTIBLES);
        for (BasicLink* link = layer->firstChild; link; link = link->next)
            if (dynamic_cast<CollectibleKey*>(static_cast<OqaBase*>(link))) ++keys;
        return keys;
    }
};

// Frames of 0.02 s in a number of seconds.
int frames(double seconds) { return static_cast<int>(seconds / GameRig::FRAME + 0.5); }

}  // namespace

TEST(KeyGlow, SizeAtFullBrightnessAndClientsOnlyAnimation) {
    GlowRig g;
    ProbeEnemy* enemy = g.glowingEnemy(2.0f, 1.5f);
    g.rig.step(frames(1.0));
    KeyGlow* glow = enemy->keyGlow.get();
    ASSERT_NE(glow, nullptr);
    KeyGlow* twin = g.rig.twinOnClient(glow);
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(g.rig.inLockStep());
    // The glow lives in the wave-helper layer and follows its enemy.
    EXPECT_EQ(twin->parent, GameRig::controllerOf(g.rig.client)->getLayer(LAYER_WAVE_HELPERS));
    EXPECT_FLOAT_EQ(twin->position.x, g.rig.twinOnClient(enemy)->position.x);
    // 2 x 1.5 = 3 units wide at full brightness, on the client.
    EXPECT_FLOAT_EQ(twin->fade.value, 1.0f);
    EXPECT_FLOAT_EQ(twin->corona.scale.x * twin->corona.pSkin->size.width, 3.0f);
    EXPECT_FLOAT_EQ(twin->corona.scale.y * twin->corona.pSkin->size.width, 3.0f);
    EXPECT_EQ(twin->corona.color, 0xffa0ffffu);
    // The server runs the states but never fades nor scales the corona.
    EXPECT_EQ(glow->state, KeyGlow::STATE_FADE_IN);
    EXPECT_EQ(glow->fade.value, 0.0f);
    EXPECT_EQ(glow->corona.scale.x, 1.0f);
}

TEST(KeyGlow, LivesFifteenPlusOneSeconds) {
    GlowRig g;
    ProbeEnemy* enemy = g.glowingEnemy(2.0f, 1.0f);
    g.rig.step(1);
    KeyGlow* glow = enemy->keyGlow.get();
    ASSERT_NE(glow, nullptr);
    const int32_t uid = glow->objectUID;
    g.rig.step(frames(14.5));
    EXPECT_EQ(glow->state, KeyGlow::STATE_FADE_IN);
    g.rig.step(frames(1.0));
    EXPECT_EQ(glow->state, KeyGlow::STATE_FADE_OUT);
    KeyGlow* twin = GameRig::twin<KeyGlow>(g.rig.client, uid);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->state, KeyGlow::STATE_FADE_OUT);
    EXPECT_LT(twin->fade.value, 1.0f);
    g.rig.step(frames(1.0));
    // Gone everywhere; the enemy may glow again.
    EXPECT_EQ(g.rig.server->lookupObject(uid), nullptr);
    EXPECT_EQ(g.rig.client->lookupObject(uid), nullptr);
    EXPECT_EQ(enemy->keyGlow.get(), nullptr);
    EXPECT_EQ(g.rig.twinOnClient(enemy)->keyGlow.get(), nullptr);
    EXPECT_TRUE(g.rig.inLockStep());
}

TEST(KeyGlow, KillWhileGlowingDropsOneKey) {
    struct Case {
        double killAfter;
        int keys;
    };
    const Case cases[] = {{10.0, 1}, {17.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killAfter);
        GlowRig g;
        ProbeEnemy* enemy = g.glowingEnemy(2.0f, 1.0f);
        g.rig.step(frames(c.killAfter));
        // Killed inside the play field, the key it drops falls freely for
        // the frames the test watches (a bounce would put the client a
        // frame ahead).
        g.rig.onServer([&] {
            GameObjectSetPositionRPC::send(enemy, Vector(0, 100));
            enemy->hit(nullptr, 10, 1, false);
        });
        g.rig.step(3);
        EXPECT_EQ(g.keysDropped(g.rig.server), c.keys);
        EXPECT_EQ(g.keysDropped(g.rig.client), c.keys);
        EXPECT_TRUE(g.rig.inLockStep());
    }
}

TEST(KeyGlow, LateJoinerSeesTheGlow) {
    GlowRig g;
    ProbeEnemy* enemy = g.glowingEnemy(2.0f, 1.0f);
    g.rig.step(frames(3.0));
    GameClient* late = g.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    KeyGlow* lateGlow = g.rig.twinOnClient(enemy->keyGlow.get(), late);
    ASSERT_NE(lateGlow, nullptr);
    EXPECT_EQ(lateGlow->state, KeyGlow::STATE_FADE_IN);
    EXPECT_FLOAT_EQ(lateGlow->glowScale, enemy->keyGlow->glowScale);
    EXPECT_EQ(g.rig.twinOnClient(enemy, late)->keyGlow.get(), lateGlow);
}

TEST(KeyGlow, EnemyAsksTheTimerAndCountsTheKey) {
    GlowRig g;
    ProbeEnemy* enemy = makeEnemyOnServer<ProbeEnemy>(g.rig, g.gc->getLayer(LAYER_ENEMIES), 5);
    g.rig.onServer([&] {
        enemy->bMayCarryKey = true;
        enemy->keyGlowSize = 1.0f;
    });
    // Armed long ago: the first draw that passes starts a glow.
    g.gc->getDrops().nextKeyGlowTime = 0.001;
    for (int i = 0; i < frames(30.0) && g.gc->getAwards().waveStats.keysAvailable.get() == 0; ++i) g.rig.step(1);
    EXPECT_EQ(g.gc->getAwards().waveStats.keysAvailable.get(), 1);
    ASSERT_NE(enemy->keyGlow.get(), nullptr);
    g.rig.step(2);
    EXPECT_NE(g.rig.twinOnClient(enemy)->keyGlow.get(), nullptr);
    // The next chance comes 30 s or more later.
    EXPECT_GE(g.gc->getDrops().nextKeyGlowTime, g.gc->time + 29.9);
}

TEST(GameControllerKeyGlow, TimerArmsFirstThenWaits) {
    // A seed whose next draw is a multiple of 100.
    auto passingSeed = [](uint32_t from) {
        for (uint32_t s = from;; ++s)
            if (((s * 214013u + 2531011u) >> 16) % 100 == 0) return s;
    };
    auto secondDraw = [](uint32_t s) {
        const uint32_t x = s * 214013u + 2531011u;
        return static_cast<float>(((x * 214013u + 2531011u) >> 16)) / 65536.0f;
    };
    struct Case {
        int32_t gameType;
        int32_t difficulty;
        bool bGoldDigger;
        float range;
        double factor;
    };
    const Case cases[] = {
        {0, 0, false, 60.0f, 1.0}, {0, 1, false, 30.0f, 1.0}, {0, 2, false, 15.0f, 1.0},
        {0, 0, true, 60.0f, 0.75}, {1, 2, true, 15.0f, 0.75}, {2, 0, true, 60.0f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType * 100 + c.difficulty * 10 + c.bGoldDigger);
        GameRig rig(fullGame(c.gameType));
        GameController* gc = GameRig::controllerOf(rig.server);
        gc->setDifficulty(c.difficulty);
        gc->setUnlockable(28, c.bGoldDigger);
        gc->time = 100.0;
        rig.onServer([&] {
            // A failing draw: nothing armed.
            const uint32_t failing = passingSeed(1) + 1;
            seedProgramRandom(failing);
            if (((failing * 214013u + 2531011u) >> 16) % 100 != 0) {
                EXPECT_FALSE(gc->getDrops().isKeyGlowDue());
                EXPECT_EQ(gc->getDrops().nextKeyGlowTime, 0.0);
            }
            // The first pass arms the timer and answers no.
            const uint32_t seed = passingSeed(1);
            seedProgramRandom(seed);
            EXPECT_FALSE(gc->getDrops().isKeyGlowDue());
            const double wait = c.factor * static_cast<double>(secondDraw(seed) * c.range + 30.0f);
            EXPECT_DOUBLE_EQ(gc->getDrops().nextKeyGlowTime, 100.0 + wait);
            EXPECT_GE(wait, 30.0 * c.factor);
            EXPECT_LT(wait, (30.0 + c.range) * c.factor);
            // Before the time: no, and nothing drawn.
            gc->time = 100.0 + wait - 0.01;
            seedProgramRandom(seed);
            EXPECT_FALSE(gc->getDrops().isKeyGlowDue());
            EXPECT_EQ(programRandomState, seed);
            // After it: yes, with the next wait.
            gc->time = 100.0 + wait;
            const uint32_t next = passingSeed(seed + 1);
            seedProgramRandom(next);
            EXPECT_TRUE(gc->getDrops().isKeyGlowDue());
            EXPECT_DOUBLE_EQ(gc->getDrops().nextKeyGlowTime,
                             100.0 + wait + c.factor * static_cast<double>(secondDraw(next) * c.range + 30.0f));
            // An uncounted game: never, nothing drawn.
            gc->setUncountedGame(1);
            gc->time = 1.0e6;
            seedProgramRandom(next);
            EXPECT_FALSE(gc->getDrops().isKeyGlowDue());
            EXPECT_EQ(programRandomState, next);
        });
    }
}

// A glow drawn in a headless frame, where it is a client's: a yellow-white
// rippled disc around its position, nothing far from it.
using KeyGlowFrameTest = DrawingTest;

TEST_F(KeyGlowFrameTest, DrawsTheCoronaAroundItsPosition) {
    // A picture with alpha: an opaque one is drawn without the tint.
    std::unique_ptr<Texture> texture = solidTexture(0xFFFFFFFFu, true);
    ResourceManager resources;
    ResourceManager* saved = OQA->pResourceManager;
    OQA->pResourceManager = &resources;
    resources.addResource(L"godcorona2:0", texture->skins[0]);
    {
        KeyGlow glow;
        glow.position = Vector(-100.0f, 40.0f, 0.0f);
        glow.updateVisuals();
        KeyGlowConstructRPC::send(&glow, 200.0f);
        for (int i = 0; i <= 40; ++i) glow.tick(i * 0.02, 0.02);
        EXPECT_FLOAT_EQ(glow.fade.value, 1.0f);
        scene->beginFrame();
        glow.render();

        if (const char* dir = std::getenv("OQA_FRAME_DIR")) {
            writeTgaPicture(std::string(dir) + "/keyglow.tga", 800, 480,
                            [&](int x, int y) { return scene->pixelAt(x - 400, 240 - y); });
        }
        // The colour 0xffa0ffff tints the white frame: red and green full, blue 0xa0.
        EXPECT_TRUE(sameColour(scene->pixelAt(-100, 40), 0xFFA0FFFFu, 8));
        EXPECT_TRUE(sameColour(scene->pixelAt(-100 + 50, 40), 0xFFA0FFFFu, 8));
        EXPECT_TRUE(sameColour(scene->pixelAt(-100, 40 - 50), 0xFFA0FFFFu, 8));
        // Beyond the longest shard (1.375 x the half width) nothing.
        EXPECT_TRUE(sameColour(scene->pixelAt(-100 + 150, 40), 0xFF000000u, 8));
        EXPECT_TRUE(sameColour(scene->pixelAt(300, -200), 0xFF000000u, 8));
    }
    OQA->pResourceManager = saved;
}
