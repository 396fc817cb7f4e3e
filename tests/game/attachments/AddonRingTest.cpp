// The protective ring and the super weapon's owner: built on every peer by
// their calls; the ring leaves when the server says its time is up, pulses
// and flares out on the clients and protects the ship while one is left.
#include "game/attachments/AddonRing.h"

#include <gtest/gtest.h>

#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/paths/MeshSkin.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/attachments/AddonRingRPCs.h"
#include "game/attachments/SuperWeapon.h"
#include "game/attachments/SuperWeaponDefault.h"
#include "game/attachments/SuperWeaponRPCs.h"
#include "support/RolePair.h"
#include "AttachmentGame.h"

namespace {

// An object made on the server and copied to the client.
template <class T>
T* shared(RolePair& pair, T* onServer) {
    RolePair::as(pair.server, [&] {
        pair.server->registerObject(onServer, 0);
        pair.server->root->addChild(onServer);
    });
    EXPECT_TRUE(pair.deliverToClient());
    return dynamic_cast<T*>(pair.client->lookupObject(onServer->objectUID));
}

}  // namespace

TEST(AddonRing, ProtectsForItsTimeThenTheServerRemovesIt) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    PlayerInfo* player = new PlayerInfo();
    PlayerInfo* clientPlayer = shared(pair, player);
    AddonRing* ring = new AddonRing();
    AddonRing* clientRing = shared(pair, ring);
    ASSERT_NE(clientRing, nullptr);
    EXPECT_TRUE(ring->bDrawBehind);
    EXPECT_TRUE(ring->bProtectsOwner);

    RolePair::as(pair.server, [&] { AddonRingConstructRPC::send(ring, player, 3.0); });
    ASSERT_TRUE(pair.deliverToClient());
    EXPECT_EQ(ring->remaining, 3.0);
    EXPECT_EQ(clientRing->remaining, 3.0);
    EXPECT_EQ(clientRing->getPlayerOwner(), clientPlayer);
    // Only clients draw it.
    EXPECT_TRUE(ring->bHidden);
    EXPECT_FALSE(clientRing->bHidden);

    RolePair::as(pair.server, [&] { ring->tick(0, 2.9); });
    RolePair::as(pair.client, [&] { clientRing->tick(0, 2.9); });
    EXPECT_FALSE(ring->bDestroyRequested);
    RolePair::as(pair.server, [&] { ring->tick(0, 0.2); });
    RolePair::as(pair.client, [&] { clientRing->tick(0, 0.2); });
    EXPECT_EQ(ring->remaining, 0.0);
    EXPECT_TRUE(ring->bDestroyRequested);
    // The client waits for the server's delete.
    EXPECT_FALSE(clientRing->bDestroyRequested);
}

TEST(AddonRing, RemainingTimeInTheState) {
    // A client that joins later gets the state.
    RolePair pair;
    AddonRing* ring = new AddonRing();
    ring->remaining = 1.5;
    RolePair::as(pair.server, [&] {
        pair.server->registerObject(ring, 0);
        pair.server->root->addChild(ring);
    });
    ASSERT_TRUE(pair.join());
    auto* copy = dynamic_cast<AddonRing*>(pair.client->lookupObject(ring->objectUID));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->remaining, 1.5);
}

TEST(SuperWeapon, OwnerOnEveryPeer) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    PlayerInfo* player = new PlayerInfo();
    PlayerInfo* clientPlayer = shared(pair, player);
    SuperWeaponDefault* super = new SuperWeaponDefault();
    auto* clientSuper = shared(pair, super);
    ASSERT_NE(clientSuper, nullptr);
    RolePair::as(pair.server, [&] { SuperWeaponSetPlayerOwnerRPC::send(super, player); });
    ASSERT_TRUE(pair.deliverToClient());
    EXPECT_EQ(super->getPlayerOwner(), player);
    EXPECT_EQ(clientSuper->getPlayerOwner(), clientPlayer);
}

// The ring a ship gets: laid out on the client by the time left, in the
// owner's colour, on the ship.
TEST(AddonRing, RadiiAndAlphaByTheTimeLeft) {
    struct Case {
        const char* what;
        double duration;
        double remaining;
        float outer;
        float inner;
        uint32_t alpha;
    };
    // Pulsing between 50..100 and 25..50 until pi/8 s remain, the owner's
    // alpha kept; then growing towards 850 while the alpha falls.
    const Case cases[] = {
        {"pulse", 3.0, 2.0, 51.0585f, 25.5293f, 0x80},
        {"pulse at its widest", 3.0, 0.7853981633974483, 100.0f, 50.0f, 0x80},
        {"pulse", 3.0, 0.5, 58.6589f, 29.3295f, 0x80},
        {"growing", 3.0, 0.3, 155.0425f, 77.5213f, 194},
        {"growing", 3.0, 0.1, 728.6827f, 364.3413f, 64},
        {"gone", 3.0, 0.0, 850.0f, 425.0f, 0},
        {"a duration under pi/8 starts mid-growth", 0.2, 0.18, 502.1695f, 251.0847f, 116},
    };
    AttachmentGame game;
    for (PlayerInfo* record : {game.serverRecord(), game.clientRecord()}) record->colour = 0x80336699u;
    for (const Case& c : cases) {
        game.serverDoes([&] { PlayerObjectGiveInvulnerabilityRPC::send(game.serverShip(), c.duration); });
        auto* ring = dynamic_cast<AddonRing*>(static_cast<OqaBase*>(game.clientShip()->addons->lastChild));
        ASSERT_NE(ring, nullptr) << c.what;
        EXPECT_EQ(ring->color & 0xffffffu, 0x336699u) << c.what;
        game.onClient([&] { ring->tick(1.0, ring->remaining - c.remaining); });
        EXPECT_NEAR(ring->outerRadius, c.outer, 1e-3f) << c.what;
        EXPECT_NEAR(ring->innerRadius, c.inner, 1e-3f) << c.what;
        EXPECT_EQ(ring->color >> 24, c.alpha) << c.what;
        EXPECT_EQ(ring->color & 0xffffffu, 0x336699u) << c.what;
        EXPECT_EQ(ring->position, game.clientShip()->position) << c.what;
        // The mesh: 64 columns around, 2 across.
        ASSERT_NE(ring->mesh(), nullptr);
        EXPECT_EQ(ring->mesh()->_knotsX, 64);
        EXPECT_EQ(ring->mesh()->_knotsY, 2);
    }
}

TEST(AddonRing, DrawnOnlyOnTheClientsInTheOwnersColour) {
    AttachmentGame game;
    for (PlayerInfo* record : {game.serverRecord(), game.clientRecord()}) record->colour = 0xff20c040u;
    game.serverDoes([&] { PlayerObjectGiveInvulnerabilityRPC::send(game.serverShip(), 3.0); });
    auto* onServer = dynamic_cast<AddonRing*>(static_cast<OqaBase*>(game.serverShip()->addons->lastChild));
    ASSERT_NE(onServer, nullptr);
    AddonRing* onClient = game.twinOnClient(onServer);
    ASSERT_NE(onClient, nullptr);
    EXPECT_TRUE(onServer->bHidden);
    EXPECT_FALSE(onClient->bHidden);
    EXPECT_EQ(onClient->color, 0xff20c040u);
    // The server never lays it out.
    EXPECT_EQ(onServer->outerRadius, 0.0f);
    EXPECT_GT(onClient->outerRadius, 0.0f);
    // A client that joins now takes the colour from its copy of the owner.
    GameClient* late = game.joinLateClient();
    ASSERT_NE(late, nullptr);
    AddonRing* copy = game.twinOnClient(onServer, late);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->color & 0xffffffu, 0x20c040u);
}

TEST(AddonRing, TwoRingsProtectTheShipUntilTheLastIsGone) {
    AttachmentGame game;
    game.serverDoes([&] {
        PlayerObjectGiveInvulnerabilityRPC::send(game.serverShip(), 1.0);
        PlayerObjectGiveInvulnerabilityRPC::send(game.serverShip(), 2.0);
    });
    game.frame(73);
    // 1.5 s: the first has gone, the second protects.
    EXPECT_EQ(AttachmentGame::liveChildren(game.serverShip()->addons.get()), 1);
    EXPECT_EQ(AttachmentGame::liveChildren(game.clientShip()->addons.get()), 1);
    EXPECT_TRUE(game.serverShip()->isShielded());
    EXPECT_TRUE(game.clientShip()->isShielded());
    int dealt = -1;
    game.onServer([&] { dealt = game.serverShip()->takeDamage(nullptr, nullptr, 100, 0, false, nullptr, Vector()); });
    EXPECT_EQ(dealt, 0);
    game.frame(30);
    EXPECT_EQ(AttachmentGame::liveChildren(game.serverShip()->addons.get()), 0);
    EXPECT_FALSE(game.serverShip()->isShielded());
    EXPECT_FALSE(game.clientShip()->isShielded());
    EXPECT_EQ(game.serverShip()->state, PlayerObject::STATE_PLAYING);
}
