// Docking stations: which satellite a dock accepts, docking and releasing on
// every peer, display modes, what a docking counts, a spent satellite and a
// deleted dock, the saved part, and the explosion's emitters leaving once done.
#include "game/attachments/SatelliteDock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SatelliteRig.h"
#include "app/ProfileData.h"
#include "engine/audio/Sound.h"
#include "engine/net/GameType.h"
#include "engine/net/LocalPacket.h"
#include "game/attachments/SatelliteFlamethrower.h"
#include "game/attachments/SatelliteFluGun.h"
#include "game/attachments/SatelliteMicrogun.h"
#include "game/attachments/SatelliteRocket.h"
#include "game/controller/Awards.h"
#include "game/player/PlayerObject.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/Tally.h"

#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "fx/ContextBlender.h"
#include "game/controller/GameController.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteDockRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "support/GameRig.h"
#include "support/RolePair.h"
#include "support/ShipPictures.h"

namespace {

// A player with two docks (the second waits for the first) and satellites,
// made on the server and copied to the client of a game (a docking shows
// the player the satellite's name).
struct DockRig {
    // The rig comes first because members are built in declaration order: the player and the docks
    // are made once the game exists. DockRig never deletes them itself; share() registers them and
    // hangs them under the server's root.
    GameRig pair;
    PlayerInfo* player = new PlayerInfo();
    SatelliteDock* inner = new SatelliteDock();
    SatelliteDock* outer = new SatelliteDock();

    // The order matters. The player and both docks are shared first, so the client already holds
    // copies of them when the construct calls name them. The inner dock gets a null previous dock,
    // the outer one gets the inner dock.
    DockRig() {
        pair.addSound(L"bonusBeep");
        share(player);
        share(inner);
        share(outer);
        RolePair::as(pair.server, [&] {
            SatelliteDockConstructRPC::send(inner, 1, player, nullptr, Vector(-20, 50, 0));
            SatelliteDockConstructRPC::send(outer, 1, player, inner, Vector(-40, 90, 0));
        });
        EXPECT_TRUE(pair.deliverToClient());
    }
    // Finds the client's copy through the object UID that both peers use for it. The result is
    // null when the client knows no such object or when its object is of another type, so callers
    // check it before they rely on it.
    template <class T>
    T* onClient(T* object) {
        return dynamic_cast<T*>(pair.client->lookupObject(object->objectUID));
    }
    // Registering gives the object its place among the server's objects, and adding it to the root
    // puts it in the tree. One delivery then brings it to the client, so onClient() can find it
    // right after this returns.
    void share(OqaBase* object) {
        RolePair::as(pair.server, [&] {
            pair.server->registerObject(object, 0);
            pair.server->root->addChild(object);
        });
        EXPECT_TRUE(pair.deliverToClient());
    }
    // Drifting in the satellite layer, where docks take satellites from.
    Satellite* satellite(int32_t category) {
        auto* s = new Satellite();
        s->dockCategory = category;
        RolePair::as(pair.server, [&] {
            pair.server->registerObject(s, 0);
            pair.serverController()->getLayer(LAYER_SATELLITES)->addChild(s);
        });
        EXPECT_TRUE(pair.deliverToClient());
        // The server's satellite got its category before it was registered. The copy's is set by
        // hand, so both peers hold the same category whatever the delivery carried.
        if (Satellite* copy = onClient(s)) copy->dockCategory = category;
        return s;
    }
};

}  // namespace

// Checks the outer dock, since it alone has a previous dock to carry over. Owner and previous dock
// must be the client's own objects, not the server's pointers. The last two checks pin the
// starting state: display mode 1, which is hidden.
TEST(SatelliteDock, ConstructionReachesEveryPeer) {
    DockRig rig;
    SatelliteDock* copy = rig.onClient(rig.outer);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->dockCategory, 1);
    EXPECT_EQ(copy->pOwner.get(), rig.onClient(rig.player));
    EXPECT_EQ(copy->pPreviousDock.get(), rig.onClient(rig.inner));
    EXPECT_EQ(copy->dockOffset.x, -40.0f);
    EXPECT_EQ(copy->dockOffset.y, 90.0f);
    EXPECT_TRUE(copy->bHidden);
    EXPECT_EQ(copy->displayMode, 1);
}

TEST(SatelliteDock, AcceptanceRule) {
    DockRig rig;
    Satellite* weapon = rig.satellite(1);
    Satellite* plain = rig.satellite(0);
    // The outer dock waits for the inner one; a plain satellite fits neither.
    EXPECT_TRUE(rig.inner->canAcceptSatellite(weapon));
    EXPECT_FALSE(rig.outer->canAcceptSatellite(weapon));
    EXPECT_FALSE(rig.inner->canAcceptSatellite(plain));
    // The lock goes out as a call to both peers: the server's dock must refuse at once what it
    // accepted before, and the client's copy must show the flag as well.
    RolePair::as(rig.pair.server, [&] { SatelliteDockSetLockedRPC::send(rig.inner, true); });
    ASSERT_TRUE(rig.pair.deliverToClient());
    EXPECT_FALSE(rig.inner->canAcceptSatellite(weapon));
    EXPECT_TRUE(rig.onClient(rig.inner)->bLocked);
    // Has no delivery of its own; the one after the docking below serves both calls. Without the
    // unlock, the refusal of the second satellite could come from the lock instead of the occupied
    // dock.
    RolePair::as(rig.pair.server, [&] { SatelliteDockSetLockedRPC::send(rig.inner, false); });

    RolePair::as(rig.pair.server, [&] { SatelliteDockSetSatelliteRPC::send(rig.inner, weapon); });
    ASSERT_TRUE(rig.pair.deliverToClient());
    // Occupied: the inner dock takes no other, the outer one now may.
    Satellite* second = rig.satellite(1);
    EXPECT_FALSE(rig.inner->canAcceptSatellite(second));
    EXPECT_TRUE(rig.outer->canAcceptSatellite(second));
}

// Follows two satellites through one dock: the first is docked, the second displaces it, and then
// the second asks to go. The server's pointers are used for the calls, while the checks look up
// each peer's own objects.
TEST(SatelliteDock, DockingAndReleaseOnEveryPeer) {
    DockRig rig;
    Satellite* first = rig.satellite(1);
    Satellite* second = rig.satellite(1);
    RolePair::as(rig.pair.server, [&] { SatelliteDockSetSatelliteRPC::send(rig.inner, first); });
    ASSERT_TRUE(rig.pair.deliverToClient());
    // Server and client are different classes, so both are cast to their common base to fit one
    // list. Everything inside is looked up by UID in the role at hand, because a link on one peer
    // must point to that same peer's object.
    for (NetRole* role : {static_cast<NetRole*>(rig.pair.server), static_cast<NetRole*>(rig.pair.client)}) {
        auto* dock = dynamic_cast<SatelliteDock*>(role->lookupObject(rig.inner->objectUID));
        auto* s = dynamic_cast<Satellite*>(role->lookupObject(first->objectUID));
        auto* player = dynamic_cast<PlayerInfo*>(role->lookupObject(rig.player->objectUID));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(dock->hostedSatellite.get(), s);
        EXPECT_EQ(s->pDock.get(), dock);
        EXPECT_EQ(s->getPlayerOwner(), player);
        // Out of its layer: the dock ticks and draws it now.
        EXPECT_EQ(s->parent, nullptr);
    }

    // A new satellite releases the old one, which drifts with a fresh 15 s.
    first->lifetime = 0.1;
    // This call does not go by canAcceptSatellite(), which refuses an occupied dock: it swaps the
    // satellites. The 0.1 set above makes the server's lifetime differ from 15, so the check below
    // proves that the release set it anew.
    RolePair::as(rig.pair.server, [&] { SatelliteDockSetSatelliteRPC::send(rig.inner, second); });
    ASSERT_TRUE(rig.pair.deliverToClient());
    Satellite* firstCopy = rig.onClient(first);
    EXPECT_EQ(rig.onClient(rig.inner)->hostedSatellite.get(), rig.onClient(second));
    for (Satellite* s : {first, firstCopy}) {
        EXPECT_EQ(s->pDock.get(), nullptr);
        EXPECT_EQ(s->playerOwner.get(), nullptr);
        EXPECT_EQ(s->lifetime, 15.0);
    }

    // A satellite that asks to go leaves its dock in the same tick.
    RolePair::as(rig.pair.server, [&] {
        second->bDestroyRequested = true;
        // The request is only a flag; the dock acts on it when it ticks. One tick must empty the
        // dock, after which it can accept the satellite released earlier.
        rig.inner->tick(0, 0.016);
    });
    EXPECT_EQ(rig.inner->hostedSatellite.get(), nullptr);
    EXPECT_TRUE(rig.inner->canAcceptSatellite(first));
}

TEST(SatelliteDock, DisplayModes) {
    DockRig rig;
    struct Case {
        int32_t mode;
        bool bHidden;
        // The frame of "dock" shown.
        size_t frame;
    };
    // Unknown modes are only stored; hiding keeps the frame.
    const Case cases[] = {{2, false, 0}, {1, true, 0}, {3, false, 1}, {7, false, 1}, {1, true, 1}, {0, true, 1},
                          {2, false, 0}};
    Texture* frames = static_cast<Texture*>(rig.pair.resources->find(L"dock", true));
    ASSERT_EQ(rig.inner->pDockSkin, frames);
    // A new dock is in mode 1, which picks no frame, so no skin is set yet although the texture is
    // already found.
    EXPECT_EQ(rig.inner->pSkin, nullptr);
    // The rows run in order on one dock, and each builds on what the row before left. Mode 7 after
    // 3 stays visible on frame 1, and mode 0 after 1 stays hidden on frame 1. Moving a row changes
    // what its neighbours should expect.
    for (const Case& c : cases) {
        rig.inner->setDisplayMode(c.mode);
        EXPECT_EQ(rig.inner->displayMode, c.mode);
        EXPECT_EQ(rig.inner->bHidden, c.bHidden) << c.mode;
        EXPECT_EQ(rig.inner->pSkin, frames->skins[c.frame]) << c.mode;
    }
    // The nearest dock spins at 2 radians a second.
    rig.inner->setDisplayMode(3);
    // A quarter of a second at 2 radians a second gives 0.25 * 2 = 0.5.
    RolePair::as(rig.pair.server, [&] { rig.inner->tick(0, 0.25); });
    EXPECT_FLOAT_EQ(rig.inner->rotation.z, 0.5f);
    rig.inner->setDisplayMode(2);
    // The same tick in mode 2 must leave the angle at 0.5: leaving mode 3 stops the turn without
    // setting it back to 0.
    RolePair::as(rig.pair.server, [&] { rig.inner->tick(0, 0.25); });
    EXPECT_FLOAT_EQ(rig.inner->rotation.z, 0.5f);
}

TEST(ExplosionEmitters, LeaveOnceTheirPiecesAreDone) {
    Oqa engine{Oqa::BareTag{}};
    ShipPictureServices services(engine);
    // Taken after the engine and the picture services are up, so that their own objects are part
    // of the baseline. The count at the end must return to it, which covers the emitters and the
    // pieces they threw.
    const unsigned liveAtStart = engine.allObjectsList.getChildCount();
    {
        // The layer draws under a camera, so pieces that fall out of the view end.
        ContextBlender parent;
        parent.appendChild(new FlamingDebrisEmitter(nullptr, 2, 0x80000080u, 0, 0xff0000ffu, Vector(1, 2, 0), 0,
                                                    PI / 2, 3 * PI / 2, 200, 400, 0.5f, 1.0f, 1.0, 0.125,
                                                    0xff000080u, 0x8000ffffu, 0x80000040u));
        parent.appendChild(new DebrisEmitter(7, 10, false, Vector(1, 2, 0), 0, PI / 2, 3 * PI / 2, 100, 300, 1.0f,
                                             1.0f, 1.0, 0.0));
        // The sparks' burst has its own table (tests/game/effects/BurstEmitterTest.cpp).
        EXPECT_EQ(parent.getChildCount(), 2u);
        int frames = 0;
        // The limit of 600 frames, 10 seconds at 60 a second, turns an emitter that never leaves
        // into a failed check instead of an endless loop.
        for (; parent.getChildCount() > 0 && frames < 600; ++frames) {
            parent.tickContents(frames / 60.0, 1.0 / 60);
            // Drawing is part of the test although nobody looks at the picture: pieces outside the
            // view end through it, and an emitter may wait for its pieces.
            parent.render();
        }
        EXPECT_EQ(parent.getChildCount(), 0u);
        EXPECT_LT(frames, 600);
    }
    EXPECT_EQ(engine.allObjectsList.getChildCount(), liveAtStart);
}

// The state is set up while the server has no client, so the later join is the one way it can
// reach the copy. This differs from the tests above, where calls bring each change to a client
// already present.
TEST(SatelliteDock, StateOfAJoiningClient) {
    RolePair pair;
    auto* player = new PlayerInfo();
    auto* first = new SatelliteDock();
    auto* dock = new SatelliteDock();
    auto* satellite = new Satellite();
    RolePair::as(pair.server, [&] {
        for (OqaBase* o : {static_cast<OqaBase*>(player), static_cast<OqaBase*>(first),
                           static_cast<OqaBase*>(dock), static_cast<OqaBase*>(satellite)}) {
            pair.server->registerObject(o, 0);
            pair.server->root->addChild(o);
        }
        dock->local_construct(1, player, first, Vector(-70, -25, 0));
        dock->local_setLocked(true);
        dock->setDisplayMode(3);
        // Both ends of the link are set by hand here, where docking would set them together: the
        // dock's satellite and the satellite's dock. The client must get both ends, each pointing
        // to its own copy.
        dock->hostedSatellite.set(satellite);
        satellite->pDock.set(dock);
    });
    ASSERT_TRUE(pair.join());
    auto* copy = dynamic_cast<SatelliteDock*>(pair.client->lookupObject(dock->objectUID));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->dockCategory, 1);
    EXPECT_EQ(copy->pOwner.get(), pair.client->lookupObject(player->objectUID));
    EXPECT_EQ(copy->pPreviousDock.get(), pair.client->lookupObject(first->objectUID));
    EXPECT_EQ(copy->dockOffset.x, -70.0f);
    EXPECT_EQ(copy->dockOffset.y, -25.0f);
    EXPECT_EQ(copy->hostedSatellite.get(), pair.client->lookupObject(satellite->objectUID));
    EXPECT_EQ(copy->displayMode, 3);
    EXPECT_TRUE(copy->bLocked);
    auto* satelliteCopy = dynamic_cast<Satellite*>(pair.client->lookupObject(satellite->objectUID));
    ASSERT_NE(satelliteCopy, nullptr);
    EXPECT_EQ(satelliteCopy->pDock.get(), copy);
}

TEST(SatelliteDock, AcceptanceTable) {
    Oqa engine{Oqa::BareTag{}};
    ShipPictureServices services(engine);
    // NONE is a dock without a previous one, EMPTY one whose previous dock hosts nothing, OCCUPIED
    // one whose previous dock hosts a satellite. An EMPTY previous dock holds the dock back; the
    // other two do not.
    enum Previous { NONE, EMPTY, OCCUPIED };
    struct Case {
        bool bLocked;
        bool bOccupied;
        int32_t category;
        Previous previous;
        bool bAccepts;
    };
    const Case cases[] = {
        {false, false, 1, NONE, true},      {true, false, 1, NONE, false},      {false, true, 1, NONE, false},
        {false, false, 0, NONE, false},     {false, false, 2, NONE, false},     {false, false, 1, EMPTY, false},
        {false, false, 1, OCCUPIED, true},  {true, false, 1, OCCUPIED, false},  {false, true, 1, OCCUPIED, false},
        {false, false, 0, OCCUPIED, false}, {false, true, 1, EMPTY, false},
    };
    for (const Case& c : cases) {
        // Names the row in a failure. Message writes bools as words and the enum as a number, so
        // the unlocked, free dock of category 1 with an EMPTY previous one reads "falsefalse11".
        SCOPED_TRACE(testing::Message() << c.bLocked << c.bOccupied << c.category << c.previous);
        // Declared before the dock that refers to it, so it is destroyed after it.
        auto previous = std::make_unique<SatelliteDock>();
        auto dock = std::make_unique<SatelliteDock>();
        previous->dockCategory = dock->dockCategory = 1;
        // A dock deletes what it hosts.
        if (c.previous == OCCUPIED) previous->hostedSatellite.set(new Satellite());
        if (c.previous != NONE) dock->pPreviousDock.set(previous.get());
        if (c.bOccupied) dock->hostedSatellite.set(new Satellite());
        dock->bLocked = c.bLocked;
        // May live on the stack because it is only asked about and never docked; a dock would
        // delete it.
        Satellite satellite;
        satellite.dockCategory = c.category;
        EXPECT_EQ(dock->canAcceptSatellite(&satellite), c.bAccepts);
        // Null is refused in every row, also where the dock would take a real satellite.
        EXPECT_FALSE(dock->canAcceptSatellite(nullptr));
    }
}

TEST(SatelliteDock, ANewSatelliteReleasesTheOldOneAndCountsForItsKind) {
    struct Case {
        int32_t gameType;
        // Counted by the server of a local game alone.
        int32_t tallied;
    };
    const Case cases[] = {{GAME_LOCAL, 1}, {GAME_LAN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        SatelliteGame game(c.gameType);
        Sound* beep = game.addSound(L"bonusBeep");
        game.intoPlayUnshielded();
        game.steer(Vector(0, 0, 0));
        game.frame(2);
        Satellite* old = game.drop(Vector(150, 150, 0), Vector(0, 0, 0), new SatelliteMicrogun());
        Satellite* fresh = game.drop(Vector(-150, 150, 0), Vector(0, 0, 0), new SatelliteFluGun());
        game.dock(0, old);
        // Gives the first satellite time to settle in its dock before the second one displaces it.
        game.frame(60);
        Awards& serverAwards = game.serverController()->getAwards();
        Awards& clientAwards = game.clientController()->getAwards();
        const int satelliteBonus = static_cast<int>(TALLY_BONUSES) + PlayerInfo::BONUS_SATELLITE;
        // Read after the first docking, so the difference below belongs to the second one alone.
        // The tallies by kind are compared as absolute counts instead.
        const int32_t bonusesBefore = serverAwards.tallies[satelliteBonus];
        const int beepsBefore = game.soundStarts(beep);
        const Vector caught = fresh->position;

        game.onServer([&] { SatelliteDockSetSatelliteRPC::send(game.serverShip()->getDock(0), fresh); });
        // The new one starts its glide where it was caught.
        EXPECT_EQ(fresh->dockGlide.from.x, caught.x);
        EXPECT_EQ(fresh->dockGlide.from.y, caught.y);
        EXPECT_EQ(fresh->dockGlide.progress, 0.0f);
        game.frame(2);
        for (NetRole* role : {static_cast<NetRole*>(game.server), static_cast<NetRole*>(game.client)}) {
            SatelliteDock* dock = game.dockOf(role, 0);
            auto* in = GameRig::twin<Satellite>(role, fresh->objectUID);
            auto* out = GameRig::twin<Satellite>(role, old->objectUID);
            EXPECT_EQ(dock->hostedSatellite.get(), in);
            EXPECT_EQ(in->pDock.get(), dock);
            EXPECT_EQ(in->parent, nullptr);
            EXPECT_EQ(out->pDock.get(), nullptr);
            EXPECT_EQ(out->parent, SatelliteGame::satelliteLayer(role));
        }
        EXPECT_EQ(game.twinOnClient(old)->lifetime, 15.0);
        // The player hears of the flu gun; the server counts it.
        EXPECT_EQ(game.soundStarts(beep), beepsBefore + 1);
        EXPECT_EQ(serverAwards.tallies[satelliteBonus], bonusesBefore + c.tallied);
        // Index 0 is the microgun docked first, index 2 the flu gun that replaced it. In the local
        // game each was docked once and counts 1; in the LAN game both stay 0. The client's tally
        // stays 0 in either.
        EXPECT_EQ(serverAwards.tallies[TALLY_SATELLITES + 0], c.tallied);
        EXPECT_EQ(serverAwards.tallies[TALLY_SATELLITES + 2], c.tallied);
        EXPECT_EQ(clientAwards.tallies[TALLY_SATELLITES + 2], 0);
    }
}

TEST(SatelliteDock, ASpentSatelliteLeavesInItsTickAndTheDockTakesAnotherNext) {
    SatelliteGame game;
    game.intoPlayUnshielded();
    game.steer(Vector(0, 0, 0));
    game.frame(2);
    Satellite* spent = game.drop(Vector(150, 150, 0), Vector(0, 0, 0), new SatelliteRocket());
    game.dock(0, spent);
    game.frame(60);
    SatelliteDock* dock = game.dockOf(game.server, 0);
    // The next one waits right on the station.
    Satellite* next = game.drop(dock->position, Vector(0, 0, 0), new SatelliteRocket());
    EXPECT_EQ(dock->hostedSatellite.get(), spent);
    // Kept as a number because the satellite is deleted in the next step and its pointer must not
    // be used after that.
    const int32_t spentUID = spent->objectUID;
    game.onServer([&] { spent->bDestroyRequested = true; });
    // Single steps keep the two events apart: in the first the spent satellite goes and the dock
    // stays empty, although the next one is already on the spot; in the second the dock takes it.
    game.step(1);
    EXPECT_EQ(dock->hostedSatellite.get(), nullptr);
    EXPECT_EQ(game.server->lookupObject(spentUID), nullptr);
    EXPECT_EQ(next->pDock.get(), nullptr);
    game.step(1);
    EXPECT_EQ(dock->hostedSatellite.get(), next);
    game.frame(2);
    EXPECT_EQ(game.dockOf(game.client, 0)->hostedSatellite.get(), game.twinOnClient(next));
    EXPECT_EQ(game.client->lookupObject(spentUID), nullptr);
}

TEST(SatelliteDock, ADeletedDockDeletesItsSatellite) {
    SatelliteGame game;
    Satellite* s = game.drop(Vector(150, 150, 0), Vector(0, 0, 0), new SatelliteFlamethrower());
    game.dock(3, s);
    const int32_t uid = s->objectUID;
    ASSERT_NE(game.client->lookupObject(uid), nullptr);
    game.onServer([&] { game.serverShip()->getDock(3)->requestDelete(); });
    game.frame(2);
    EXPECT_EQ(game.server->lookupObject(uid), nullptr);
    EXPECT_EQ(game.client->lookupObject(uid), nullptr);
    // The client must lose the dock and its satellite without leaving the game over it.
    EXPECT_EQ(game.client->exitReason, NetRole::EXIT_NONE);
}

// Plays one game to get a save, then starts a second from it. The bytes are declared outside the
// first game's block, so they outlive it, and that game is gone before the second is built.
TEST(SatelliteDock, ASavedGameKeepsAMicrogunInTheThirdDock) {
    std::vector<uint8_t> saved;
    {
        SatelliteGame game;
        game.intoPlayUnshielded();
        Satellite* s = game.drop(Vector(150, 150, 0), Vector(0, 0, 0), new SatelliteMicrogun());
        game.dock(2, s);
        game.frame(60);
        game.onServer([&] {
            LocalPacket packet;
            game.serverController()->serializeSavegame(ProfileData::SAVEGAME_WAVE, packet);
            game.serverRecord()->serializeSavegame(ProfileData::SAVEGAME_WAVE, packet);
            // Copies the bytes written so far, from the buffer's start up to the cursor, because
            // the packet ends with this lambda.
            saved.assign(packet.buffer, packet.cursor);
        });
    }
    // The callback puts the save into the profile before the game starts. A failed assertion in it
    // leaves the lambda alone, not the test; the check for a resumed game below then stops the
    // test.
    GameRig game(GameRig::joinByHand(0, [&](ProfileData& profile) {
        LocalPacket copy;
        copy.doBytes(saved.data(), static_cast<int32_t>(saved.size()));
        ASSERT_TRUE(profile.saveGame(ProfileData::SAVEGAME_WAVE, copy));
    }));
    ASSERT_TRUE(game.serverController()->getFlow().isResumed());
    ASSERT_TRUE(game.join());
    PlayerInfo* record = nullptr;
    // Stops at the first PlayerInfo in the list; an entry of another type casts to null and the
    // search goes on.
    for (BasicLink* l = game.serverRoot()->playerInfoList->firstChild; l && !record; l = l->next)
        record = dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(l));
    ASSERT_NE(record, nullptr);
    PlayerObject* ship = record->pPlayerObject.get();
    ASSERT_NE(ship, nullptr);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        Satellite* hosted = ship->getDock(i)->hostedSatellite.get();
        // The third dock has index 2. The others must be empty, so a satellite restored into the
        // first free dock instead of its own would fail here.
        if (i != 2) {
            EXPECT_EQ(hosted, nullptr);
            continue;
        }
        ASSERT_NE(hosted, nullptr);
        // Comparing class records demands exactly a SatelliteMicrogun, which a cast to Satellite
        // would not tell.
        EXPECT_EQ(hosted->getRuntimeClass(), &SatelliteMicrogun::classRecord);
        EXPECT_EQ(hosted->satelliteKind, 0);
        EXPECT_EQ(hosted->pDock.get(), ship->getDock(2));
        EXPECT_EQ(hosted->parent, nullptr);
        // The client that joins gets it in the same dock.
        auto* copy = game.twinOnClient(ship->getDock(2));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->hostedSatellite.get(), game.twinOnClient(hosted));
    }
}
