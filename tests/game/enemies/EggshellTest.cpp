// The egg shell in a local game: the floating coin its coin type leaves, the
// enemy inside that goes with a shell removed whole, and the lethal hit that
// turns the shell without a new crack.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "ChickenRig.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "game/collectibles/CollectibleFloatingCoin.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EggshellRPCs.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

namespace {

struct ShellScene {
    Eggshell* shell = nullptr;
    Chick* inside = nullptr;
};

// On the server in the creation order: a shell (a plain one or the waves'
// coin shell) of the coin type and scale 0.8 at `at` in the enemy layer and,
// when asked, a chick made in no layer inside it.
ShellScene makeShellScene(ChickenRig& chickens, bool bCoinShell, int32_t coinType, const Vector& at, bool bContent) {
    ShellScene scene;
    chickens.rig.onServer([&] {
        Eggshell* made = bCoinShell ? new EggshellCoin() : new Eggshell();
        scene.shell = createInOrder<Eggshell>(
            made, chickens.serverLayer(LAYER_ENEMIES), [&](Eggshell* e) { e->construct(coinType, 0.8f); },
            [&](Eggshell* e) { NavigatorJumpToRPC::send(e->navigator.get(), at, 0.0f, nullptr); });
        if (!bContent) return;
        scene.inside = createInOrder<Chick>(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
        EggshellSetContentRPC::send(scene.shell, scene.inside);
    });
    return scene;
}

std::vector<CollectibleFloatingCoin*> floatingCoinsIn(OqaBase* layer) {
    std::vector<CollectibleFloatingCoin*> coins;
    for (BasicLink* link = layer->firstChild; link; link = link->next)
        if (auto* coin = dynamic_cast<CollectibleFloatingCoin*>(static_cast<OqaBase*>(link))) coins.push_back(coin);
    return coins;
}

}  // namespace

TEST(Eggshell, ItsCoinTypeLeavesAFloatingCoinDriftingDown) {
    struct Case {
        const char* name;
        bool bCoinShell;
        int32_t coinType;
        size_t coins;
    };
    const Case cases[] = {
        {"a plain shell of no coin type", false, 0, 0},
        // Its carried coin falls as a drop, not as a floating coin.
        {"the waves' coin shell of no coin type", true, 0, 0},
        {"coin type 1", false, 1, 1},
        {"coin type 3 from the coin shell", true, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChickenRig chickens;
        chickens.rig.step(2);
        ShellScene scene = makeShellScene(chickens, c.bCoinShell, c.coinType, Vector(30.0f, 150.0f), false);
        chickens.rig.step(2);
        ASSERT_EQ(scene.shell->position, Vector(30.0f, 150.0f));
        chickens.rig.onServer(
            [&] { scene.shell->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, scene.shell->position); });
        chickens.rig.step(1);
        const std::vector<CollectibleFloatingCoin*> coins = floatingCoinsIn(chickens.serverLayer(LAYER_COLLECTIBLES));
        ASSERT_EQ(coins.size(), c.coins);
        if (c.coins == 0) continue;
        CollectibleFloatingCoin* coin = coins.front();
        CollectibleFloatingCoin* twin = chickens.rig.twinOnClient(coin);
        ASSERT_NE(twin, nullptr);
        const float startY[2] = {coin->position.y, twin->position.y};
        int peer = 0;
        for (CollectibleFloatingCoin* copy : {coin, twin}) {
            SCOPED_TRACE(peer);
            EXPECT_EQ(copy->coinType, c.coinType);
            // Down the screen at 50 units per second, as half floats carry it.
            EXPECT_NEAR(copy->velocity.x, 0.0f, 0.05f);
            EXPECT_NEAR(copy->velocity.y, -50.0f, 0.05f);
            EXPECT_NEAR(copy->position.x, 30.0f, 1e-3f);
            // Placed at the shell; at most a frame of drift so far.
            EXPECT_NEAR(copy->position.y, 150.0f, 1.001f);
            ++peer;
        }
        // A second later: 50 units lower on both peers.
        chickens.rig.step(50);
        EXPECT_NEAR(coin->position.y, startY[0] - 50.0f, 0.05f);
        EXPECT_NEAR(twin->position.y, startY[1] - 50.0f, 0.05f);
        EXPECT_TRUE(chickens.rig.inLockStep(false));
    }
}

TEST(Eggshell, ContentGoesWithAShellRemovedWhole) {
    enum Removal { NAV_KILL, WAVE_END };
    struct Case {
        const char* name;
        Removal removal;
    };
    const Case cases[] = {
        {"by the kill command of its navigation", NAV_KILL},
        {"with the enemy layer at the wave's end", WAVE_END},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChickenRig chickens;
        GameRig& rig = chickens.rig;
        rig.step(2);
        ShellScene scene = makeShellScene(chickens, true, 0, Vector(0.0f, 100.0f), true);
        rig.step(2);
        const int32_t shellUid = scene.shell->objectUID;
        const int32_t insideUid = scene.inside->objectUID;
        ASSERT_NE(rig.client->lookupObject(insideUid), nullptr);
        rig.onServer([&] {
            if (c.removal == NAV_KILL) {
                NavKill* kill = createInOrder<NavKill>(new NavKill(), nullptr, [](NavKill*) {});
                NavigatorAppendCommandRPC::send(scene.shell->navigator.get(), kill);
            } else {
                DeleteChildrenRPC::send(chickens.serverLayer(LAYER_ENEMIES));
            }
        });
        rig.step(4);
        for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
            EXPECT_EQ(role->lookupObject(shellUid), nullptr);
            EXPECT_EQ(role->lookupObject(insideUid), nullptr);
        }
        EXPECT_TRUE(rig.inLockStep(false));
    }
}

TEST(Eggshell, TheLethalHitTurnsItButCracksNothing) {
    ChickenRig chickens;
    GameRig& rig = chickens.rig;
    rig.step(2);
    ShellScene scene = makeShellScene(chickens, false, 0, Vector(0.0f, 100.0f), false);
    // A shooter heading up the screen.
    ProbeEnemy* shooter = makeEnemyOnServer<ProbeEnemy>(rig, chickens.serverLayer(LAYER_WAVE_HELPERS), 100);
    rig.onServer([&] { shooter->heading = HALF_PI; });
    rig.step(2);
    Eggshell* twin = rig.twinOnClient(scene.shell);
    ASSERT_NE(twin, nullptr);
    Sound* crack = findSoundResource(L"eggShellCrack");
    const int cracksBefore = rig.soundStarts(crack);
    // 40 of 500 points on the right side: the second of 16 stages, a turn to the left.
    const Vector right(10.0f, 100.0f);
    rig.onServer([&] { scene.shell->takeDamage(nullptr, shooter, 40, 0, false, nullptr, right); });
    rig.step(1);
    for (Eggshell* e : {scene.shell, twin}) {
        EXPECT_EQ(e->damageStage, 1);
        EXPECT_NEAR(e->spin, 1.0f, 1e-3f);
        EXPECT_EQ(e->pSkin, e->shellTexture->skins[1]);
    }
    EXPECT_EQ(rig.soundStarts(crack) - cracksBefore, 1);
    // The lethal hit on the same side: turned again, still the second stage.
    rig.onServer([&] {
        scene.shell->takeDamage(nullptr, shooter, 1000000, 0, false, nullptr, right);
        EXPECT_NEAR(scene.shell->spin, 2.0f, 1e-3f);
        EXPECT_EQ(scene.shell->damageStage, 1);
        EXPECT_EQ(scene.shell->pSkin, scene.shell->shellTexture->skins[1]);
    });
    rig.step(2);
    EXPECT_EQ(rig.soundStarts(crack) - cracksBefore, 1);
}
