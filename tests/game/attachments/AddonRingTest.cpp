// The protective ring and the super weapon's owner: built on every peer by
// their calls; the ring leaves when the server says its time is up.
#include "game/attachments/AddonRing.h"

#include <gtest/gtest.h>

#include "game/player/PlayerInfo.h"
#include "game/attachments/AddonRingRPCs.h"
#include "game/attachments/SuperWeapon.h"
#include "game/attachments/SuperWeaponDefault.h"
#include "game/attachments/SuperWeaponRPCs.h"
#include "support/RolePair.h"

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
