// The chat entry of network games: the chat key's release opens it on the
// client, a typed line and Enter's release show "name: text" on every
// client, Enter on an empty line and Escape only close it (Escape opening no
// pause menu), the line holds at most 25 characters, local games open
// nothing, and a line sent for another player's record is dropped.
#include "game/screens/ContextChatMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/Skin.h"
#include "game/program/GameGlobal.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/overlays/ContextOverlay.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "game/session/MyRootObjectRPCs.h"
#include "menu/MenuEditBox.h"
#include "menu/MenuPanel.h"
#include "menu/MessageConsole.h"
#include "support/GameRig.h"

namespace {

constexpr int CHAT_KEY = DIK_T;

// A joined game of the type; the test plays the client's keys frame by frame.
struct ChatGame {
    GameRig game;
    OqaInput& input;

    explicit ChatGame(int gameType = 2) : game(GameRig::Setup{.gameType = gameType}), input(*game.screen.input) {
        game.addSound(L"messageBeep");
        game.addSound(L"speechBeep");
        game.step(2);
    }

    MyRootObject* root() const { return game.clientRoot(); }
    ContextChatMessage* entry() const { return dynamic_cast<ContextChatMessage*>(root()->chatEntry); }

    // One frame of the client's root alone with the key state.
    void frame(int key, bool bDownBefore, bool bDownNow, int typed = 0) {
        if (key > 0) {
            input.previousKeyState[key] = bDownBefore ? 1 : 0;
            input.keyState[key] = bDownNow ? 1 : 0;
        }
        input.typedChar = typed;
        game.tickClientRoot(GameRig::FRAME);
        if (key > 0) input.previousKeyState[key] = input.keyState[key] = 0;
        input.typedChar = 0;
    }
    void release(int key) { frame(key, true, false); }
    void type(const std::wstring& text) {
        for (wchar_t c : text) frame(0, false, false, c);
    }
    int chatRecords() const { return game.client->rpcCount[PlayerInfoSendChatMessageRPC::classRecord.index]; }
    static const std::deque<std::wstring>& lines(GameClient* client) { return client->console->lines; }
};

// One network game per suite; every test starts with no entry, no overlay
// and no keys down.
template <bool bLateClient>
class SharedChatGame : public testing::Test {
public:
    static ChatGame* shared;
    static GameClient* late;
    ChatGame& rig = *shared;
    int recordsBefore = 0;

    static void SetUpTestSuite() {
        shared = new ChatGame();
        if constexpr (bLateClient) late = shared->game.joinLateClient();
    }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
        late = nullptr;
    }
    void SetUp() override {
        if constexpr (bLateClient) {
            ASSERT_NE(late, nullptr);
        }
        delete rig.root()->chatEntry;
        rig.root()->chatEntry = nullptr;
        std::fill(std::begin(rig.input.keyState), std::end(rig.input.keyState), 0);
        std::fill(std::begin(rig.input.previousKeyState), std::end(rig.input.previousKeyState), 0);
        if (rig.game.serverRoot()->contextOverlay.get()) {
            rig.game.onServer([&] { CloseContextOverlayRPC::send(rig.game.serverRoot()); });
            rig.game.step(12);
        }
        ASSERT_EQ(rig.root()->contextOverlay.get(), nullptr);
        recordsBefore = rig.chatRecords();
    }
    int newRecords() const { return rig.chatRecords() - recordsBefore; }
};
template <bool bLateClient>
ChatGame* SharedChatGame<bLateClient>::shared = nullptr;
template <bool bLateClient>
GameClient* SharedChatGame<bLateClient>::late = nullptr;

using ChatEntryInGame = SharedChatGame<false>;
using ChatEntryBetweenClients = SharedChatGame<true>;

}  // namespace

TEST_F(ChatEntryInGame, TheChatKeysReleaseOpensTheEntryOverTheBottomEdge) {
    rig.frame(CHAT_KEY, false, true);
    EXPECT_EQ(rig.root()->chatEntry, nullptr);
    rig.release(CHAT_KEY);
    ContextChatMessage* entry = rig.entry();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(rig.root()->isChatOpen());
    // The server opens none of its own.
    EXPECT_EQ(rig.game.serverRoot()->chatEntry, nullptr);

    auto* panel = dynamic_cast<MenuPanel*>(static_cast<OqaBase*>(entry->firstChild));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->position.x, 0.0f);
    EXPECT_EQ(panel->position.y, -240.0f);
    EXPECT_EQ(panel->pSkin->size.width, 700.0f);
    EXPECT_EQ(panel->pSkin->size.height, 140.0f);
    EXPECT_TRUE(panel->title.empty());
    ASSERT_NE(entry->entry, nullptr);
    EXPECT_EQ(entry->entry->position.x, 75.0f);
    EXPECT_EQ(entry->entry->position.y, -210.0f);
    EXPECT_EQ(entry->entry->getFrameWidth(), 400.0f);
    EXPECT_EQ(entry->entry->caption, L"Send chat message:");
    EXPECT_TRUE(entry->entry->bForceHover);
    EXPECT_EQ(entry->entry->allowedCharacters, MenuEditBox::defaultAllowedCharacters());

    // Another release while it is open opens no second one.
    rig.release(CHAT_KEY);
    EXPECT_EQ(rig.entry(), entry);
}

TEST_F(ChatEntryBetweenClients, ALineSentWithEnterShowsOnEveryClient) {
    rig.release(CHAT_KEY);
    ASSERT_NE(rig.entry(), nullptr);
    rig.type(L"hello");
    EXPECT_EQ(rig.entry()->message, L"hello");
    // Enter acts on its release, not on its press.
    rig.frame(DIK_RETURN, false, true);
    EXPECT_FALSE(rig.entry()->bCloseRequested);
    EXPECT_EQ(newRecords(), 0);
    rig.release(DIK_RETURN);
    EXPECT_TRUE(rig.entry()->bCloseRequested);
    EXPECT_EQ(newRecords(), 1);

    rig.game.step(12);
    EXPECT_EQ(rig.root()->chatEntry, nullptr);
    for (GameClient* client : {rig.game.client, late}) {
        ASSERT_FALSE(ChatGame::lines(client).empty());
        EXPECT_EQ(ChatGame::lines(client).back(), L"Guest: hello");
    }
    EXPECT_TRUE(rig.game.inLockStep(false));
}

TEST_F(ChatEntryInGame, EnterOnAnEmptyLineOnlyCloses) {
    rig.release(CHAT_KEY);
    ASSERT_NE(rig.entry(), nullptr);
    const std::deque<std::wstring> before = ChatGame::lines(rig.game.client);
    rig.release(DIK_RETURN);
    EXPECT_TRUE(rig.entry()->bCloseRequested);
    rig.game.step(12);
    EXPECT_EQ(rig.root()->chatEntry, nullptr);
    EXPECT_EQ(newRecords(), 0);
    EXPECT_EQ(ChatGame::lines(rig.game.client), before);
}

TEST_F(ChatEntryInGame, TheTwentySixthCharacterIsRefused) {
    rig.release(CHAT_KEY);
    ASSERT_NE(rig.entry(), nullptr);
    rig.type(L"abcdefghijklmnopqrstuvwxyZ");
    EXPECT_EQ(rig.entry()->message, L"abcdefghijklmnopqrstuvwxy");
    // Outside the standard set: refused too.
    rig.frame(0, false, false, 8);
    rig.type(L"\x00e9");
    EXPECT_EQ(rig.entry()->message, L"abcdefghijklmnopqrstuvwx");
}

TEST_F(ChatEntryInGame, EscapeClosesWithoutSendingAndWithoutPause) {
    rig.release(CHAT_KEY);
    ASSERT_NE(rig.entry(), nullptr);
    rig.type(L"bye");
    // Escape held through whole frames of the game: the controls are held, so
    // the server sees no pause key; the press does not close the entry.
    rig.input.keyState[DIK_ESCAPE] = 1;
    rig.game.step(1);
    rig.input.previousKeyState[DIK_ESCAPE] = 1;
    rig.game.step(2);
    EXPECT_FALSE(rig.entry()->bCloseRequested);
    rig.input.keyState[DIK_ESCAPE] = 0;
    rig.game.step(1);
    rig.input.previousKeyState[DIK_ESCAPE] = 0;
    rig.game.step(12);
    EXPECT_EQ(rig.root()->chatEntry, nullptr);
    EXPECT_EQ(newRecords(), 0);
    EXPECT_EQ(rig.game.serverRoot()->contextOverlay.get(), nullptr);
    EXPECT_EQ(rig.root()->contextOverlay.get(), nullptr);
    EXPECT_TRUE(rig.game.inLockStep(false));

    // The same keys with the entry closed pause the game.
    rig.input.keyState[DIK_ESCAPE] = 1;
    rig.game.step(1);
    rig.input.previousKeyState[DIK_ESCAPE] = 1;
    rig.game.step(2);
    rig.input.keyState[DIK_ESCAPE] = 0;
    rig.game.step(1);
    rig.input.previousKeyState[DIK_ESCAPE] = 0;
    rig.game.step(12);
    EXPECT_NE(rig.game.serverRoot()->contextOverlay.get(), nullptr);
}

TEST(ChatEntryLocal, LocalGamesOpenNothing) {
    for (int gameType : {0, 1}) {
        SCOPED_TRACE(gameType);
        ChatGame rig(gameType);
        rig.release(CHAT_KEY);
        EXPECT_EQ(rig.root()->chatEntry, nullptr);
    }
}

TEST_F(ChatEntryBetweenClients, ALineForAnotherPlayersRecordIsDropped) {
    PlayerInfo* first = rig.game.serverRoot()->findPlayerInfoByConnection(rig.game.client->hostUID);
    ASSERT_NE(first, nullptr);
    rig.game.onClient([&] { rig.game.twinOnClient(first, late)->sendChatMessage(L"not mine"); }, late);
    rig.game.onClient([&] { rig.game.twinOnClient(first)->sendChatMessage(L"mine %s%n"); });
    rig.game.step(12);
    // Only the owner's own line arrives, never read as a format.
    for (GameClient* client : {rig.game.client, late}) {
        const std::deque<std::wstring>& lines = ChatGame::lines(client);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), L"Guest: mine %s%n");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), L"Guest: not mine"), 0);
    }
    EXPECT_NE(rig.game.readLog().find("local_sendChatMessage |   Ignored"), std::string::npos);
    EXPECT_TRUE(rig.game.inLockStep(false));
}
