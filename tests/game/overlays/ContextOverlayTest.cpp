// The in-game overlay base: a close request becomes a finish request to the
// server on network ticks, after the continue delay only.
#include "game/overlays/ContextOverlay.h"

#include <gtest/gtest.h>

#include "game/framework/PlayerInfo.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "support/GameRig.h"

TEST(ContextOverlay, ACloseRequestFinishesTheOverlayAfterTheDelay) {
    GameRig game(GameRig::joinByHand());
    ASSERT_TRUE(game.join());
    auto* record = dynamic_cast<PlayerInfo*>(game.serverRoot()->playerInfoList->getChild(0));
    record->controls.newKey = 197;
    game.tickServerRoot();
    record->controls.newKey = 0;
    ASSERT_TRUE(game.deliverToClient());
    GameClient* client = game.client;
    ContextOverlay* overlay = game.clientRoot()->contextOverlay.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_DOUBLE_EQ(overlay->continueDelay, 0.1);

    // Too early: the request is dropped and both flags cleared.
    overlay->timeInState = 0.05;
    overlay->bCloseRequested = true;
    client->bNetTick = true;
    RolePair::as(client, [&] { overlay->tickContents(0, 0); });
    EXPECT_FALSE(overlay->bCloseRequested);
    EXPECT_EQ(client->outPacket->usedLength(), 0);

    // Not on a network tick: it waits.
    overlay->timeInState = 0.2;
    overlay->bCloseRequested = true;
    client->bNetTick = false;
    RolePair::as(client, [&] { overlay->tickContents(0, 0); });
    EXPECT_EQ(client->outPacket->usedLength(), 0);
    EXPECT_TRUE(overlay->bCloseRequested);

    // On the next network tick the request goes to the server, which closes it everywhere.
    client->bNetTick = true;
    RolePair::as(client, [&] { overlay->tickContents(0, 0); });
    EXPECT_GT(client->outPacket->usedLength(), 0);
    ASSERT_TRUE(game.deliverToServer());
    EXPECT_EQ(game.serverRoot()->contextOverlay.get(), nullptr);
    ASSERT_TRUE(game.deliverToClient());
    EXPECT_EQ(game.clientRoot()->contextOverlay.get(), nullptr);
}
