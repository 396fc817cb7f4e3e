// The pause menu: Escape opens one on every peer, resume closes it at the
// first network tick once it has been up for 0.1 s, quit sets this
// machine's exit reason, the pointer comes back where it was, and the
// players' pointers shown by game type.
#include "engine/core/KeyCodes.h"
#include "game/overlays/PauseOverlay.h"

#include <gtest/gtest.h>

#include "engine/core/OqaInput.h"
#include "engine/net/NetRole.h"
#include "game/framework/PlayerInfo.h"
#include "game/session/MyRootObject.h"
#include "game/session/MyRootObjectRPCs.h"
#include "menu/MenuButton.h"
#include "support/GameRig.h"

namespace {

struct PauseGame {
    GameRig game;
    OqaInput& input;
    explicit PauseGame(int gameType = 0) : game(GameRig::joinByHand(gameType)), input(*game.screen.input) {
        EXPECT_TRUE(game.join());
    }

    PlayerInfo* record() { return dynamic_cast<PlayerInfo*>(game.serverRoot()->playerInfoList->getChild(0)); }
    // The player presses a key; the server's tick sees it.
    void press(int key) {
        record()->controls.newKey = key;
        game.tickServerRoot();
        record()->controls.newKey = 0;
    }
    PauseOverlay* clientOverlay() { return dynamic_cast<PauseOverlay*>(game.clientRoot()->contextOverlay.get()); }
};

}  // namespace

TEST(PauseOverlay, EscapeOpensOnePauseMenuOnEveryPeer) {
    PauseGame rig;
    rig.press(DIK_ESCAPE);
    ASSERT_TRUE(rig.game.deliverToClient());
    auto* server = dynamic_cast<PauseOverlay*>(rig.game.serverRoot()->contextOverlay.get());
    PauseOverlay* client = rig.clientOverlay();
    ASSERT_NE(server, nullptr);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->objectUID, server->objectUID);
    EXPECT_FALSE(client->bKeyNavigation);
    EXPECT_EQ(client->resumeButton->caption, server->resumeButton->caption);
    // A second Escape while it is shown opens no other.
    rig.press(DIK_ESCAPE);
    ASSERT_TRUE(rig.game.deliverToClient());
    EXPECT_EQ(rig.game.serverRoot()->contextOverlay.get(), server);
    EXPECT_EQ(rig.clientOverlay(), client);
    EXPECT_TRUE(RolePair::sameObjectMaps(*rig.game.server, *rig.game.client));
}

TEST(PauseOverlay, ResumeClosesItAtTheFirstNetworkTickAfterTheDelay) {
    PauseGame rig;
    rig.press(DIK_ESCAPE);
    ASSERT_TRUE(rig.game.deliverToClient());
    PauseOverlay* overlay = rig.clientOverlay();
    ASSERT_NE(overlay, nullptr);
    GameClient* client = rig.game.client;
    auto tick = [&](double timeInState, bool bNetTick) {
        overlay->timeInState = timeInState;
        client->bNetTick = bNetTick;
        RolePair::as(client, [&] { overlay->tickContents(0.0, 0.0); });
    };

    // A click in the first 0.1 s meets a network tick: it is forgotten.
    overlay->resumeButton->onClick();
    tick(0.05, false);
    tick(0.1, true);
    EXPECT_FALSE(overlay->bCloseRequested);
    tick(0.2, true);
    EXPECT_EQ(client->outPacket->usedLength(), 0);

    // A later click: the request waits for the network tick, then goes.
    overlay->resumeButton->onClick();
    tick(0.3, false);
    tick(0.3, false);
    EXPECT_EQ(client->outPacket->usedLength(), 0);
    tick(0.35, true);
    EXPECT_GT(client->outPacket->usedLength(), 0);
    ASSERT_TRUE(rig.game.deliverToServer());
    EXPECT_EQ(rig.game.serverRoot()->contextOverlay.get(), nullptr);
    ASSERT_TRUE(rig.game.deliverToClient());
    EXPECT_EQ(rig.game.clientRoot()->contextOverlay.get(), nullptr);
}

TEST(PauseOverlay, QuitAfterTheDelaySetsOnlyThisMachinesExitReason) {
    PauseGame rig;
    rig.press(DIK_ESCAPE);
    ASSERT_TRUE(rig.game.deliverToClient());
    PauseOverlay* overlay = rig.clientOverlay();
    ASSERT_NE(overlay, nullptr);
    GameClient* client = rig.game.client;
    struct Case {
        double timeInState;
        int32_t exitReason;
    };
    const Case cases[] = {{0.05, NetRole::EXIT_NONE}, {0.1, NetRole::EXIT_NONE}, {0.15, NetRole::EXIT_USERQUIT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeInState);
        overlay->timeInState = c.timeInState;
        overlay->quitButton->onClick();
        RolePair::as(client, [&] { overlay->tickContents(0.0, 0.0); });
        EXPECT_EQ(client->exitReason, c.exitReason);
    }
    EXPECT_EQ(rig.game.server->exitReason, NetRole::EXIT_NONE);
    EXPECT_NE(rig.game.serverRoot()->contextOverlay.get(), nullptr);
}

TEST(PauseOverlay, ThePointerComesBackWhereItWasExceptInTouchMode) {
    struct Case {
        int inputMode;
        bool bRestored;
    };
    const Case cases[] = {{1, true}, {2, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputMode);
        PauseGame rig;
        rig.input.inputMode = c.inputMode;
        rig.input.pointer = Vector(120.0f, 80.0f, 0.0f);
        rig.press(DIK_ESCAPE);
        ASSERT_TRUE(rig.game.deliverToClient());
        PauseOverlay* overlay = rig.clientOverlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->savedPointerPosition.x, 120.0f);
        EXPECT_EQ(overlay->savedInputMode, c.inputMode);
        rig.input.pointer = Vector(400.0f, 300.0f, 0.0f);
        RolePair::as(rig.game.server, [&] { CloseContextOverlayRPC::send(rig.game.serverRoot()); });
        ASSERT_TRUE(rig.game.deliverToClient());
        EXPECT_EQ(rig.clientOverlay(), nullptr);
        EXPECT_EQ(rig.input.pointer.x, c.bRestored ? 120.0f : 400.0f);
        EXPECT_EQ(rig.input.pointer.y, c.bRestored ? 80.0f : 300.0f);
    }
}

TEST(PauseOverlay, TheSecondLocalPlayersCopyTakesNoKeys) {
    for (bool bSecondary : {false, true}) {
        SCOPED_TRACE(bSecondary);
        PauseGame rig(1);
        rig.press(DIK_ESCAPE);
        ASSERT_TRUE(rig.game.deliverToClient());
        PauseOverlay* overlay = rig.clientOverlay();
        ASSERT_NE(overlay, nullptr);
        rig.game.client->bSecondaryClient = bSecondary;
        rig.input.keyState[DIK_ESCAPE] = 1;
        RolePair::as(rig.game.client, [&] { overlay->tickContents(0.0, 0.0); });
        rig.input.keyState[DIK_ESCAPE] = 0;
        EXPECT_EQ(overlay->bKeySeen, !bSecondary);
    }
}

TEST(PauseOverlay, NetworkGamesShowOthersPointersAndPlaybackShowsEveryOne) {
    struct Case {
        int gameType;
        bool bOwnShown;
        bool bOtherShown;
    };
    const Case cases[] = {{0, false, false}, {1, false, false}, {2, false, true}, {3, false, true}, {4, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        PauseGame rig(c.gameType);
        rig.press(DIK_ESCAPE);
        ASSERT_TRUE(rig.game.deliverToClient());
        PauseOverlay* overlay = rig.clientOverlay();
        ASSERT_NE(overlay, nullptr);
        RolePair::as(rig.game.client, [&] {
            PlayerInfo* own = rig.game.clientRoot()->findLocalPlayerInfo();
            ASSERT_NE(own, nullptr);
            PlayerInfo other;
            other.connectionID = own->connectionID + 1;
            EXPECT_EQ(overlay->isPointerShown(own), c.bOwnShown);
            EXPECT_EQ(overlay->isPointerShown(&other), c.bOtherShown);
        });
    }
}
