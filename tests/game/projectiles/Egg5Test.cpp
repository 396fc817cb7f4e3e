// The egg: its frame pair and scale, the construct call on every peer, the
// server's endings at the floor (with the clients' splash) and at a side
// (silent), its hits on the players' side, and a frame in a joiner's copy
// that the picture does not have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/Egg5.h"
#include "game/projectiles/Egg5RPCs.h"
#include "game/framework/ResourceLookup.h"
#include "game/enemies/EnemyProbes.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/PlayerSideTarget.h"
#include "game/session/GameClient.h"
#include "support/ShipGame.h"
#include "support/GameRig.h"

TEST(Egg5, FramePairAndScaleFollowTheSize) {
    struct Case {
        float scale;
        int frames;
        bool bEven;
        int frame;
        float remaining;
    };
    const Case cases[] = {
        {1.0f, 6, true, 0, 1.0f},   {1.0f, 6, false, 1, 1.0f},  {5.0f, 6, true, 4, 1.25f},
        {5.0f, 6, false, 5, 1.25f}, {2.0f, 6, true, 2, 1.0f},   {1.01f, 6, true, 0, 1.01f},
        // The largest pair takes whatever is left.
        {100.0f, 6, true, 4, 25.0f}, {5.0f, 2, false, 1, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        float remaining = 0.0f;
        EXPECT_EQ(Egg5::frameForScale(c.scale, c.frames, c.bEven, &remaining), c.frame);
        EXPECT_EQ(remaining, c.remaining);
    }
}

TEST(Egg5, ConstructedAlikeOnEveryPeerAndEndsAtTheFloorWithASplashOnly) {
    enum Exit { FLOOR, SIDE };
    struct Case {
        const char* name;
        Exit exit;
        int splashes;
    };
    const Case cases[] = {
        {"below the floor: broken in the first server tick", FLOOR, 1},
        {"through a side: gone without a sound", SIDE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig{fullGame()};
        rig.addDataSetStubs(6);
        rig.step(2);
        GameController* gc = rig.serverController();
        const float ground = gc->getGroundLevel();
        const Vector start =
            c.exit == FLOOR ? Vector(0.0f, ground - 40.0f) : Vector(gc->getView().getVisibleRect()[2] - 5.0f, 0.0f);
        const float angle = c.exit == FLOOR ? -HALF_PI : 0.0f;
        Sound* splash = findSoundResource(L"eggBreakSound");
        const int before = rig.soundStarts(splash);
        Egg5* egg = nullptr;
        rig.onServer([&] {
            egg = createInOrder<Egg5>(new Egg5(), gc->getLayer(LAYER_ENEMY_BULLETS),
                                      [&](Egg5* e) { e->construct(true, start, 0.0f, angle, 500.0f, 5.0f); });
        });
        ASSERT_NE(egg, nullptr);
        const int32_t uid = egg->objectUID;
        // Every peer's copy: no owner, the heading, the velocity, frame 4 of 6 at 1.25.
        Texture* frames = static_cast<Texture*>(OQA->pResourceManager->find(L"egg", true));
        EXPECT_EQ(egg->playerOwner.get(), nullptr);
        // The angle as it arrives, a half float.
        EXPECT_NEAR(egg->heading, angle, 2e-3);
        EXPECT_FLOAT_EQ(egg->velocity.x, 500.0f * std::cos(egg->heading));
        EXPECT_FLOAT_EQ(egg->velocity.y, 500.0f * std::sin(egg->heading));
        EXPECT_EQ(egg->velocity.z, 0.0f);
        EXPECT_EQ(egg->scale.x, 1.25f);
        EXPECT_EQ(egg->pSkin, frames->skins[4]);
        EXPECT_EQ(egg->damage, 1);
        EXPECT_EQ(egg->damageTypeMask, 0);
        rig.step(40);
        EXPECT_EQ(rig.server->lookupObject(uid), nullptr);
        EXPECT_EQ(rig.client->lookupObject(uid), nullptr);
        EXPECT_EQ(rig.soundStarts(splash) - before, c.splashes);
    }
}

namespace {

// An egg made on the server in the creation order into the enemy-projectile
// layer, as a chicken drops it; not stepped.
Egg5* dropEggOnServer(GameRig& rig, const Vector& at, float angle, float speed) {
    Egg5* egg = nullptr;
    rig.onServer([&] {
        egg = createInOrder<Egg5>(new Egg5(), GameRig::controllerOf(rig.server)->getLayer(LAYER_ENEMY_BULLETS),
                                  [&](Egg5* e) { e->construct(true, at, 0.0f, angle, speed, 1.0f); });
    });
    return egg;
}

}  // namespace

TEST(Egg5, HitsOnlyTheFirstLiveCircleOfThePlayersSide) {
    enum Target { PLAIN, INTANGIBLE, DISABLED, OFF_SCREEN };
    struct Case {
        const char* name;
        Target first;
        int firstHits;
        int secondHits;
    };
    const Case cases[] = {
        {"of two overlapping, the first in list order", PLAIN, 1, 0},
        {"through an intangible owner", INTANGIBLE, 0, 1},
        {"past a disabled circle", DISABLED, 0, 1},
        // Just above the view, where the egg starts.
        {"past an off-screen circle", OFF_SCREEN, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig{fullGame()};
        rig.addDataSetStubs(6);
        rig.step(2);
        const float top = rig.serverController()->getView().getVisibleRect()[1];
        const Vector firstAt = c.first == OFF_SCREEN ? Vector(0.0f, top + 15.0f) : Vector(0.0f, 0.0f);
        ProbeEnemy* first = makePlayerSideTarget(rig, firstAt, c.first == INTANGIBLE, c.first != DISABLED);
        ProbeEnemy* second = makePlayerSideTarget(rig, Vector(0.0f, 0.0f));
        rig.step(2);
        // Immune to every damage type but 0, on both peers.
        for (ProbeEnemy* target : {first, second, rig.twinOnClient(first), rig.twinOnClient(second)})
            target->immuneMask = ~0;
        // Straight down through the targets, 4 units a frame.
        const Vector start = c.first == OFF_SCREEN ? firstAt : Vector(0.0f, 60.0f);
        const int32_t uid = dropEggOnServer(rig, start, -HALF_PI, 200.0f)->objectUID;
        rig.step(80);
        EXPECT_EQ(first->damageCalls, c.firstHits);
        EXPECT_EQ(second->damageCalls, c.secondHits);
        // One point of damage of type 0 on every peer.
        EXPECT_EQ(first->hitPoints, 100 - c.firstHits);
        EXPECT_EQ(rig.twinOnClient(first)->hitPoints, 100 - c.firstHits);
        EXPECT_EQ(second->hitPoints, 100 - c.secondHits);
        EXPECT_EQ(rig.twinOnClient(second)->hitPoints, 100 - c.secondHits);
        EXPECT_EQ(rig.server->lookupObject(uid), nullptr);
        EXPECT_EQ(rig.client->lookupObject(uid), nullptr);
    }
}

TEST(Egg5, EndsAShipInPlayOnEveryPeer) {
    ShipGame game;
    game.addDataSetStubs(6);
    game.intoPlayUnshielded();
    const Vector above = game.serverShip()->position + Vector(0.0f, 40.0f);
    const int32_t uid = dropEggOnServer(game, above, -HALF_PI, 200.0f)->objectUID;
    game.frame(20);
    EXPECT_EQ(game.serverShip()->state, PlayerObject::STATE_DEAD);
    EXPECT_EQ(game.clientShip()->state, PlayerObject::STATE_DEAD);
    EXPECT_EQ(game.server->lookupObject(uid), nullptr);
    EXPECT_EQ(game.client->lookupObject(uid), nullptr);
}

TEST(Egg5, RecordsAreNamedAfterTheirSenders) {
    EXPECT_EQ(Egg5::classRecord.classID, 0x002799c8u);
    EXPECT_EQ(Egg5ConstructRPC::classRecord.classID, hashClassName(L"RPC_Egg5_construct"));
    EXPECT_EQ(Egg5BreakEggRPC::classRecord.classID, hashClassName(L"RPC_Egg5_breakEgg"));
}

// An egg's frame travels in its state; a host whose copy names a frame the
// egg's picture does not have ends the joining client's game, logged, and the
// first client plays on.
TEST(Egg5, AFrameOutsideThePictureStopsTheJoiningClient) {
    for (int32_t frame : {6, -1}) {
        SCOPED_TRACE(frame);
        GameRig rig{fullGame()};
        rig.addDataSetStubs(6);
        rig.step(2);
        GameController* gc = rig.serverController();
        Egg5* egg = nullptr;
        rig.onServer([&] {
            egg = createInOrder<Egg5>(new Egg5(), gc->getLayer(LAYER_ENEMY_BULLETS), [](Egg5* e) {
                e->construct(false, Vector(0.0f, 100.0f), 0.0f, 0.0f, 0.0f, 1.0f);
            });
        });
        ASSERT_NE(egg, nullptr);
        rig.step(2);
        egg->frame = frame;
        rig.joinLateClient();
        ASSERT_EQ(rig.lateClients.size(), 1u);
        EXPECT_EQ(rig.lateClients[0]->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(rig.readLog().find("Leaving the game: malformed packet from the server (An egg's frame is not one of "
                                     "its picture's.)."),
                  std::string::npos)
            << rig.readLog();
        EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
    }
}
