// The comment panel: made through the class registry, it takes the accepted
// characters and Backspace, and sending or cancelling asks to close it;
// sending thanks on this machine only.
#include "game/overlays/CommentOverlay.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "game/controller/GameController.h"
#include "game/program/GameGlobal.h"
#include "game/hud/ContextHud.h"
#include "menu/MenuButton.h"
#include "support/GameRig.h"

TEST(CommentOverlay, IsMadeByItsClassIdAsAnOverlay) {
    GameRig game(GameRig::joinByHand());
    const RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(0x5CEEE251u);
    ASSERT_NE(record, nullptr);
    std::unique_ptr<OqaBase> made(static_cast<OqaBase*>(record->createObject()));
    auto* overlay = dynamic_cast<CommentOverlay*>(made.get());
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(dynamic_cast<OverlayBase*>(made.get()), nullptr);
    EXPECT_EQ(overlay->sendButton->caption, L"Send comment");
    EXPECT_EQ(overlay->cancelButton->caption, std::wstring(1, wchar_t(2)) + L" Cancel");
    EXPECT_TRUE(overlay->comment.empty());
}

TEST(CommentOverlay, TakesTheAcceptedCharactersAndBackspace) {
    GameRig game(GameRig::joinByHand());
    // With the font, every key lays the text out anew and frees the old labels.
    ASSERT_NE(game.global->fontSmall, nullptr);
    CommentOverlay overlay;
    struct Case {
        int c;
        const wchar_t* comment;
    };
    const Case cases[] = {{8, L""},    {'H', L"H"},   {'i', L"Hi"},  {'~', L"Hi"},  {'`', L"Hi"},  {31, L"Hi"},
                          {' ', L"Hi "}, {'}', L"Hi }"}, {13, L"Hi }"}, {8, L"Hi "}, {0, L"Hi "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        overlay.typeCharacter(c.c);
        EXPECT_EQ(overlay.comment, c.comment);
    }
}

TEST(CommentOverlay, SendAndCancelAskToCloseIt) {
    for (bool bSend : {true, false}) {
        SCOPED_TRACE(bSend);
        GameRig game(GameRig::joinByHand());
        ASSERT_TRUE(game.join());
        CommentOverlay overlay;
        (bSend ? overlay.sendButton : overlay.cancelButton)->onClick();
        RolePair::as(game.client, [&] { overlay.tickContents(0.0, 0.0); });
        EXPECT_TRUE(overlay.bCloseRequested);
    }
}

// The thanks go to the sender's third message line; no other player's HUD
// shows them.
TEST(CommentOverlay, SendThanksOnThisMachineOnly) {
    GameRig::Setup setup;
    setup.bShellController = false;
    GameRig game(setup);
    GameClient* otherClient = game.joinLateClient();
    ASSERT_NE(otherClient, nullptr);
    game.step(2);
    ContextHud* mine = GameRig::controllerOf(game.client)->getHud();
    ContextHud* theirs = GameRig::controllerOf(otherClient)->getHud();
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(mine->getMessageLine(3)->firstChild, nullptr);
    CommentOverlay overlay;
    overlay.sendButton->onClick();
    game.onClient([&] { overlay.tickContents(0.0, 0.0); });
    game.step(5);
    EXPECT_NE(mine->getMessageLine(3)->firstChild, nullptr);
    EXPECT_EQ(theirs->getMessageLine(3)->firstChild, nullptr);
}
