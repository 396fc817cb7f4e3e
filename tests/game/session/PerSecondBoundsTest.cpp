// What a player makes by hand (chat, pauses) and what a server tells its
// clients (system messages) are bounded per second, however many datagrams
// carry them; the rest is counted in one line a second.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/framework/PlayerInfo.h"
#include "game/overlays/ContextOverlay.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "game/session/MyRootObjectRPCs.h"
#include "support/GameRig.h"

namespace {

// Lines of the text holding the piece.
int countLines(const std::string& text, const std::string& piece) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(piece) != std::string::npos) ++count;
    return count;
}

// What follows the piece on the lines holding it, each once.
std::set<std::string> shownLines(const std::string& text, const std::string& piece) {
    std::istringstream lines(text);
    std::set<std::string> shown;
    for (std::string line; std::getline(lines, line);)
        if (const size_t at = line.find(piece); at != std::string::npos) shown.insert(line.substr(at + piece.size()));
    return shown;
}

// Two seconds of frames of 0.02 s of the server's root alone: a pause
// shown is resumed at the next frame, then `keys(frame)` sets the players'
// keys; the pauses opened.
int pausesOpened(GameRig& game, const std::function<void(int frame)>& keys) {
    int opened = 0;
    constexpr int kFrames = 100;
    for (int frame = 0; frame < kFrames; ++frame) {
        game.clock.advance(GameRig::FRAME);
        if (ContextOverlay* shown = game.serverRoot()->contextOverlay.get())
            game.onServer([&] { game.serverRoot()->finishOverlay(shown->objectUID); });
        keys(frame);
        const bool bBefore = game.serverRoot()->contextOverlay.get() != nullptr;
        game.tickServerRoot(GameRig::FRAME);
        if (!bBefore && game.serverRoot()->contextOverlay.get()) ++opened;
        game.server->clearOutgoing();
    }
    return opened;
}

// A network game of the server and one client over the emulated localhost.
struct NetGame : GameRig {
    NetGame() : GameRig(Setup{.gameType = 2}) {
        addSound(L"messageBeep");
        addSound(L"speechBeep");
        step(2);
    }
    PlayerInfo* guestOnClient() const {
        return twinOnClient(serverRoot()->findPlayerInfoByConnection(client->hostUID));
    }
};

}  // namespace

// A client that sends five chat lines a frame for two seconds (a packet
// every network tick, each with a dozen lines) gets three a second through
// to every console, and one count line a second;
// another player's two lines a second, sent after the flood's each second,
// all get through: the bound is each player's own.
TEST(PerSecondBounds, ChatFloodIsTakenThreeTimesASecondPerPlayer) {
    NetGame game;
    PlayerInfo* guest = game.guestOnClient();
    ASSERT_NE(guest, nullptr);
    GameClient* other = game.joinLateClient();
    ASSERT_NE(other, nullptr);
    PlayerInfo* otherPlayer = game.twinOnClient(game.serverRoot()->findPlayerInfoByConnection(other->hostUID), other);
    ASSERT_NE(otherPlayer, nullptr);
    const size_t logBefore = game.readLog().size();
    constexpr int kFrames = 100;  // two seconds
    for (int frame = 0; frame < kFrames; ++frame) {
        game.onClient([&] {
            for (int i = 0; i < 5; ++i) guest->sendChatMessage(L"flood " + std::to_wstring(frame * 5 + i));
        });
        if (frame % 50 == 10 || frame % 50 == 35)
            game.onClient([&] { otherPlayer->sendChatMessage(L"calm " + std::to_wstring(frame)); }, other);
        game.step();
    }
    game.step(60);
    const std::string log = game.readLog().substr(logBefore);
    // The lines each player got through, as the consoles show them (the
    // server's own log lines about them share one address's part of the
    // log here, both clients being on the emulated localhost).
    const std::set<std::string> taken = shownLines(log, "> Guest: flood ");
    const std::set<std::string> calm = shownLines(log, "> Late: calm ");
    std::printf("[ chat ] 500 lines in 2 s: %zu taken; the other player's 4: %zu\n", taken.size(), calm.size());
    // Two seconds of flood span three windows at most.
    EXPECT_GE(taken.size(), 3u);
    EXPECT_LE(taken.size(), 9u);
    const int counted = countLines(log, "past what a player makes a second.");
    EXPECT_GE(counted, 1);
    EXPECT_LE(counted, 4);
    EXPECT_EQ(calm, (std::set<std::string>{"10", "35", "60", "85"})) << log;
    EXPECT_EQ(game.client->exitReason, NetRole::EXIT_NONE);
    EXPECT_EQ(other->exitReason, NetRole::EXIT_NONE);
    EXPECT_TRUE(game.inLockStep(false));
}

// A hostile server sends a hundred messages a frame for a second and a
// half: the client lays out and logs eight a second, of 1,024 characters in
// all (four of the longest, 256 characters), and tells the rest in one line
// a second; its log grows by a few kilobytes, not megabytes.
TEST(PerSecondBounds, ServerMessageFloodIsBoundedOnTheClient) {
    struct Case {
        const char* name;
        int characters;
        // Shown in the one and a half seconds: two or three windows' worth.
        int fewest;
        int most;
    };
    const Case cases[] = {
        {"256 characters each: four a second", 256, 4, 12},
        {"10 characters each: eight a second", 10, 8, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetGame game;
        const std::wstring text = L"spam " + std::wstring(static_cast<size_t>(c.characters - 5), L'x');
        const size_t logBefore = game.readLog().size();
        constexpr int kFrames = 75;
        for (int frame = 0; frame < kFrames; ++frame) {
            game.onServer([&] {
                for (int i = 0; i < 100; ++i) game.serverRoot()->addSystemMessage(text, true);
            });
            game.step();
        }
        game.step(60);
        const std::string log = game.readLog().substr(logBefore);
        const int shown = countLines(log, "> spam xxx");
        const int received = static_cast<int>(game.client->rpcReceived[AddSystemMessageRPC::classRecord.index]);
        std::printf("[ messages ] %s: %d received, %d shown; the log grew by %zu bytes\n", c.name, received, shown,
                    log.size());
        EXPECT_GE(received, 7000);
        EXPECT_GE(shown, c.fewest);
        EXPECT_LE(shown, c.most);
        // Told by the role (past the record's count) or the root (past the characters).
        EXPECT_GE(countLines(log, "more messages from the server not shown.") +
                      countLines(log, "past what its records allow a second."),
                  1);
        EXPECT_LT(log.size(), 16u * 1024u);
        EXPECT_EQ(game.client->exitReason, NetRole::EXIT_NONE);
    }
}

// A player who pauses and resumes eight times a second for two seconds
// opens one pause a second: each sends the whole game to every client.
TEST(PerSecondBounds, PauseStormOpensOnePauseASecondPerPlayer) {
    GameRig game(GameRig::joinByHand());
    ASSERT_TRUE(game.join());
    PlayerInfo* record = dynamic_cast<PlayerInfo*>(game.serverRoot()->playerInfoList->getChild(0));
    ASSERT_NE(record, nullptr);
    const size_t logBefore = game.readLog().size();
    // The pause key every sixth frame, the resume in between.
    const int opened = pausesOpened(game, [&](int frame) { record->controls.newKey = frame % 6 == 0 ? 1 : 0; });
    const std::string log = game.readLog().substr(logBefore);
    std::printf("[ pauses ] 17 asked in 2 s, %d opened\n", opened);
    EXPECT_GE(opened, 2);
    EXPECT_LE(opened, 3);
    EXPECT_GE(countLines(log, "pauses of player 0 past 1 a second."), 1);
}

// Two players who each pause and resume eight times a second for two
// seconds, in turn: each opens one pause a second of their own, whatever the
// other opens.
TEST(PerSecondBounds, EachPlayersPausesAreTheirOwn) {
    GameRig game;
    ASSERT_NE(game.joinLateClient(), nullptr);
    std::vector<PlayerInfo*> records;
    for (BasicLink* link = game.serverRoot()->playerInfoList->firstChild; link; link = link->next)
        if (auto* record = dynamic_cast<PlayerInfo*>(link)) records.push_back(record);
    ASSERT_EQ(records.size(), 2u);
    const size_t logBefore = game.readLog().size();
    const int opened = pausesOpened(game, [&](int frame) {
        // A frame's controls of each player, as they arrive: the first
        // player's pause key every sixth frame, the second's three frames
        // later, the resume in between.
        ++OQA->frameCount;
        records[0]->controls.receive(Vector(), Vector(), false, false, false, frame % 6 == 0 ? 1 : 0, 0);
        records[1]->controls.receive(Vector(), Vector(), false, false, false, frame % 6 == 3 ? 1 : 0, 0);
    });
    const std::string log = game.readLog().substr(logBefore);
    std::printf("[ pauses ] two players, 34 asked in 2 s, %d opened\n", opened);
    EXPECT_GE(opened, 4);
    EXPECT_LE(opened, 6);
    EXPECT_GE(countLines(log, "pauses of player 0 past 1 a second."), 1);
    EXPECT_GE(countLines(log, "pauses of player 1 past 1 a second."), 1);
}
