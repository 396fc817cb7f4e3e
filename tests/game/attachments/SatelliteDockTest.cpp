// Docking stations: which satellite a dock accepts, docking and releasing on
// every peer, display modes, and the explosion's emitters leaving once done.
#include "game/attachments/SatelliteDock.h"

#include <gtest/gtest.h>

#include "engine/gfx/MathConstants.h"
#include "fx/ContextBlender.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/player/PlayerInfo.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteDockRPCs.h"
#include "support/GameRig.h"
#include "support/RolePair.h"
#include "support/ShipPictures.h"

namespace {

// A player with two docks (the second waits for the first) and satellites,
// made on the server and copied to the client of a game (a docking shows
// the player the satellite's name).
struct DockRig {
    GameRig pair;
    PlayerInfo* player = new PlayerInfo();
    SatelliteDock* inner = new SatelliteDock();
    SatelliteDock* outer = new SatelliteDock();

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
    template <class T>
    T* onClient(T* object) {
        return dynamic_cast<T*>(pair.client->lookupObject(object->objectUID));
    }
    void share(OqaBase* object) {
        RolePair::as(pair.server, [&] {
            pair.server->registerObject(object, 0);
            pair.server->root->addChild(object);
        });
        EXPECT_TRUE(pair.deliverToClient());
    }
    Satellite* satellite(int32_t category) {
        auto* s = new Satellite();
        s->dockCategory = category;
        share(s);
        if (Satellite* copy = onClient(s)) copy->dockCategory = category;
        return s;
    }
};

}  // namespace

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
    RolePair::as(rig.pair.server, [&] { SatelliteDockSetLockedRPC::send(rig.inner, true); });
    ASSERT_TRUE(rig.pair.deliverToClient());
    EXPECT_FALSE(rig.inner->canAcceptSatellite(weapon));
    EXPECT_TRUE(rig.onClient(rig.inner)->bLocked);
    RolePair::as(rig.pair.server, [&] { SatelliteDockSetLockedRPC::send(rig.inner, false); });

    RolePair::as(rig.pair.server, [&] { SatelliteDockSetSatelliteRPC::send(rig.inner, weapon); });
    ASSERT_TRUE(rig.pair.deliverToClient());
    // Occupied: the inner dock takes no other, the outer one now may.
    Satellite* second = rig.satellite(1);
    EXPECT_FALSE(rig.inner->canAcceptSatellite(second));
    EXPECT_TRUE(rig.outer->canAcceptSatellite(second));
}

TEST(SatelliteDock, DockingAndReleaseOnEveryPeer) {
    DockRig rig;
    Satellite* first = rig.satellite(1);
    Satellite* second = rig.satellite(1);
    RolePair::as(rig.pair.server, [&] { SatelliteDockSetSatelliteRPC::send(rig.inner, first); });
    ASSERT_TRUE(rig.pair.deliverToClient());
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
    };
    // Unknown modes are only stored.
    const Case cases[] = {{2, false}, {1, true}, {3, false}, {7, false}, {1, true}, {0, true}};
    for (const Case& c : cases) {
        rig.inner->setDisplayMode(c.mode);
        EXPECT_EQ(rig.inner->displayMode, c.mode);
        EXPECT_EQ(rig.inner->bHidden, c.bHidden) << c.mode;
    }
    // The nearest dock spins at 2 radians a second.
    rig.inner->setDisplayMode(3);
    RolePair::as(rig.pair.server, [&] { rig.inner->tick(0, 0.25); });
    EXPECT_FLOAT_EQ(rig.inner->rotation.z, 0.5f);
    rig.inner->setDisplayMode(2);
    RolePair::as(rig.pair.server, [&] { rig.inner->tick(0, 0.25); });
    EXPECT_FLOAT_EQ(rig.inner->rotation.z, 0.5f);
}

TEST(ExplosionEmitters, LeaveOnceTheirPiecesAreDone) {
    Oqa engine{Oqa::BareTag{}};
    ShipPictureServices services(engine);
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
        for (; parent.getChildCount() > 0 && frames < 600; ++frames) {
            parent.tickContents(frames / 60.0, 1.0 / 60);
            parent.render();
        }
        EXPECT_EQ(parent.getChildCount(), 0u);
        EXPECT_LT(frames, 600);
    }
    EXPECT_EQ(engine.allObjectsList.getChildCount(), liveAtStart);
}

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
