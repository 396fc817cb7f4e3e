// The touch test, the collect call and the reservation: the server picks
// the first fitting collector circle in list order; every peer rewards that
// circle's player; the server removes the pick-up.
#include "game/collectibles/Collectible.h"

#include <gtest/gtest.h>

#include "PickupRig.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleRPCs.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"

namespace {

// Worth 500 on every peer; counts the collect calls of all peers.
class ProbePickup : public Collectible {
    OQA_DECLARE_CLASS();

public:
    static inline int collects = 0;
    ProbePickup() { points = 500; }
    void local_collect(CollisionCircle* collector) override {
        ++collects;
        Collectible::local_collect(collector);
    }
};
OQA_IMPLEMENT_CLASS_ID(ProbePickup, 0x5eed4721, OQA_PARENT(Collectible), OQA_LINK_FACTORY(ProbePickup))

ProbePickup* makeProbe(PickupRig& p, float x, float y) {
    return p.make<ProbePickup>([&](ProbePickup* c) { GameObjectSetPositionRPC::send(c, Vector(x, y)); });
}

}  // namespace

TEST(Collectible, FirstCircleInListOrderCollectsOnce) {
    for (bool bReversed : {false, true}) {
        SCOPED_TRACE(bReversed);
        PickupRig p;
        PlayerInfo* ann = p.addPlayer(0);
        PlayerInfo* bob = p.addPlayer(1);
        p.addShip(ann, 0, 0);
        p.addShip(bob, 5, 0);
        if (bReversed) p.gc->getPlayerCircles()->reverseChildren();
        p.rig.step(1);
        ProbePickup::collects = 0;
        makeProbe(p, 2, 0);
        p.rig.step(3);
        // One record: its handler ran once on the server, once on the client.
        EXPECT_EQ(ProbePickup::collects, 2);
        PlayerInfo* winner = bReversed ? bob : ann;
        PlayerInfo* loser = bReversed ? ann : bob;
        for (NetRole* role : {static_cast<NetRole*>(p.rig.server), static_cast<NetRole*>(p.rig.client)}) {
            EXPECT_EQ(GameRig::twin<PlayerInfo>(role, winner->objectUID)->score, 500);
            EXPECT_EQ(GameRig::twin<PlayerInfo>(role, loser->objectUID)->score, 0);
            EXPECT_EQ(PickupRig::countPickups(role), 0);
        }
        EXPECT_TRUE(p.rig.inLockStep());
    }
}

TEST(Collectible, CirclesThatNeverCollect) {
    struct Case {
        const char* name;
        bool bIntangible, bDisabled, bPassive, bOffScreen, bNonCollector;
    };
    const Case cases[] = {
        {"intangible ship", true, false, false, false, false},
        {"disabled circle", false, true, false, false, false},
        {"passive circle", false, false, true, false, false},
        {"off-screen circle", false, false, false, true, false},
        {"not a collector", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickupRig p;
        PlayerInfo* ann = p.addPlayer(0);
        // Off screen: the pick-up sits there too.
        const float x = c.bOffScreen ? p.gc->getView().getVisibleRect()[2] + 100.0f : 0.0f;
        ProbeShip* ship = p.addShip(ann, x, 0, 10, !c.bNonCollector);
        p.rig.onServer([&] {
            if (c.bIntangible) GameObjectSetIntangibleRPC::send(ship, true);
            if (c.bDisabled) CircleSetEnabledRPC::send(ship->circle(), false);
            if (c.bPassive) CircleSetPassiveRPC::send(ship->circle(), true);
        });
        p.rig.step(1);
        ProbePickup::collects = 0;
        makeProbe(p, x, 0);
        p.rig.step(3);
        EXPECT_EQ(ProbePickup::collects, 0);
        EXPECT_EQ(PickupRig::countPickups(p.rig.client), 1);
        EXPECT_EQ(ann->score, 0);
    }
}

TEST(Collectible, ReservedForOnePlayerUntilItsRecordGoes) {
    PickupRig p;
    PlayerInfo* ann = p.addPlayer(0);
    PlayerInfo* bob = p.addPlayer(1);
    // Bob's ship sits on the pick-up, Ann's far away.
    ProbeShip* annShip = p.addShip(ann, -300, 0);
    p.addShip(bob, 0, 0);
    p.rig.step(1);
    ProbePickup::collects = 0;
    ProbePickup* pickup = makeProbe(p, 0, 0);
    p.rig.onServer([&] { pickup->setReservedPlayer(ann); });
    p.rig.step(3);
    EXPECT_EQ(ProbePickup::collects, 0);
    EXPECT_EQ(p.rig.twinOnClient(pickup)->reservedPlayer.get(), p.rig.twinOnClient(ann));
    // Ann's ship takes it normally.
    p.rig.onServer([&] { GameObjectSetPositionRPC::send(annShip, Vector(1, 0)); });
    p.rig.step(3);
    EXPECT_EQ(ann->score, 500);
    EXPECT_EQ(bob->score, 0);
    // A second one reserved for Ann: open to Bob once Ann's record is gone.
    ProbePickup* second = makeProbe(p, 200, 100);
    p.rig.onServer([&] {
        second->setReservedPlayer(ann);
        GameObjectSetPositionRPC::send(annShip, Vector(-300, 0));
    });
    p.rig.step(2);
    p.rig.onServer([&] {
        ann->requestDelete();
        GameObjectSetPositionRPC::send(second, Vector(0, 0));
    });
    p.rig.step(3);
    EXPECT_EQ(bob->score, 500);
    EXPECT_EQ(PickupRig::countPickups(p.rig.client), 0);
}

TEST(Collectible, WithoutOwnerOrPlayer) {
    for (bool bOwnerGone : {false, true}) {
        SCOPED_TRACE(bOwnerGone);
        PickupRig p;
        ProbeShip* ship = p.addShip(nullptr, 0, 0);
        p.rig.step(1);
        // A circle whose owner is gone is skipped.
        if (bOwnerGone) p.rig.onServer([&] { ship->circle()->pOwner.set(nullptr); });
        ProbePickup::collects = 0;
        makeProbe(p, 0, 0);
        p.rig.step(3);
        // A ship without a player collects and earns nothing; the pick-up goes.
        EXPECT_EQ(ProbePickup::collects, bOwnerGone ? 0 : 2);
        EXPECT_EQ(PickupRig::countPickups(p.rig.client), bOwnerGone ? 1 : 0);
    }
}

TEST(Collectible, TouchRadiusFollowsTheZoom) {
    PickupRig p;
    p.rig.addSkin(L"probePickup");
    PlayerInfo* ann = p.addPlayer(0);
    ProbeShip* ship = p.addShip(ann, 0, 0, 10);
    p.rig.step(1);
    ProbePickup* pickup = makeProbe(p, 0, 0);
    p.rig.onServer([&] {
        pickup->pSkin = p.rig.skins.back().get();
        pickup->updateVisuals();
    });
    ASSERT_GT(pickup->boundsRadius, 1.0f);
    struct Case {
        float zoom, gap;
        bool bTaken;
    };
    // gap: the distance beyond the circle's own 10, in units of r at zoom 1.
    const float r1 = pickup->boundsRadius * 0.75f;
    const Case cases[] = {{1.0f, 0.99f, true}, {1.0f, 1.01f, false}, {3.0f, 2.99f, true}, {3.0f, 3.01f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        p.gc->getView().setZoomNow(c.zoom);
        p.rig.onServer([&] {
            GameObjectSetPositionRPC::send(ship, Vector(0, 0));
            pickup->position = Vector(10.0f + c.gap * r1, 0, 0);
            EXPECT_EQ(pickup->findCollector() == ship->circle(), c.bTaken);
        });
    }
}
