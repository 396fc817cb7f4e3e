// What a player makes by hand (chat, the copies of the game its pauses
// send) and what a server tells its clients (system messages) are bounded
// per second, however many datagrams carry them; the rest is counted in one
// line a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/framework/GameObject.h"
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
// keys; the pauses opened, and the bytes each frame sends every client.
struct PauseRun {
    int opened = 0;
    std::vector<int32_t> sent;
};
PauseRun runPauses(GameRig& game, const std::function<void(int frame)>& keys) {
    PauseRun run;
    constexpr int kFrames = 100;
    for (int frame = 0; frame < kFrames; ++frame) {
        game.clock.advance(GameRig::FRAME);
        if (ContextOverlay* shown = game.serverRoot()->contextOverlay.get())
            game.onServer([&] { game.serverRoot()->finishOverlay(shown->objectUID); });
        keys(frame);
        const bool bBefore = game.serverRoot()->contextOverlay.get() != nullptr;
        game.tickServerRoot(GameRig::FRAME);
        if (!bBefore && game.serverRoot()->contextOverlay.get()) ++run.opened;
        run.sent.push_back(game.server->outPacket->usedLength());
        game.server->clearOutgoing();
    }
    return run;
}

// Game objects under the server's controller, so that a copy of the game
// outweighs a frame's other commands.
void addGameObjects(GameRig& game, int count) {
    game.onServer([&] {
        for (int i = 0; i < count; ++i) {
            auto* object = new GameObject();
            game.serverController()->appendChild(object);
            game.server->registerObject(object, 0);
        }
    });
    game.server->clearOutgoing();
}

// The frames that sent a copy of the whole game: more than half the bytes
// of the largest frame (the first pause's, which carries one).
int copiesSent(const PauseRun& run) {
    const int32_t largest = *std::max_element(run.sent.begin(), run.sent.end());
    return static_cast<int>(std::count_if(run.sent.begin(), run.sent.end(), [&](int32_t n) { return n > largest / 2; }));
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

// Players who pause and resume eight times a second for two seconds, one
// alone or two in turn: every pause pauses, and the copies of the whole game
// that pauses send every client are one a second for the game.
TEST(PerSecondBounds, EveryPausePausesAndTheGameIsCopiedOnceASecond) {
    struct Case {
        const char* name;
        bool bTwoPlayers;
        int asked;
    };
    const Case cases[] = {
        {"one player", false, 17},
        {"two players in turn", true, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig game(c.bTwoPlayers ? GameRig::Setup{} : GameRig::joinByHand());
        if (c.bTwoPlayers) {
            ASSERT_NE(game.joinLateClient(), nullptr);
        } else {
            ASSERT_TRUE(game.join());
        }
        std::vector<PlayerInfo*> records;
        for (BasicLink* link = game.serverRoot()->playerInfoList->firstChild; link; link = link->next)
            if (auto* record = dynamic_cast<PlayerInfo*>(link)) records.push_back(record);
        ASSERT_EQ(records.size(), c.bTwoPlayers ? 2u : 1u);
        addGameObjects(game, 40);
        const PauseRun run = runPauses(game, [&](int frame) {
            // A frame's controls of each player, as they arrive: the first
            // player's pause key every sixth frame, the second's three
            // frames later, the resume in between.
            ++OQA->frameCount;
            records[0]->controls.receive(Vector(), Vector(), false, false, false, frame % 6 == 0 ? 1 : 0, 0);
            if (c.bTwoPlayers)
                records[1]->controls.receive(Vector(), Vector(), false, false, false, frame % 6 == 3 ? 1 : 0, 0);
        });
        const int copies = copiesSent(run);
        std::printf("[ pauses ] %s: %d asked in 2 s, %d opened, %d copies of the game, the largest frame %d bytes\n",
                    c.name, c.asked, run.opened, copies, *std::max_element(run.sent.begin(), run.sent.end()));
        EXPECT_EQ(run.opened, c.asked);
        EXPECT_GE(copies, 2);
        EXPECT_LE(copies, 2);
    }
}

// A pause within a second of the game's last copy pauses at once; its copy
// goes when the second is up, if the game is still paused, and not after a
// resume.
TEST(PerSecondBounds, APauseWithinASecondOfACopyGetsItsCopyWhenTheSecondIsUp) {
    struct Case {
        const char* name;
        bool bResumedBefore;
        int copies;
    };
    const Case cases[] = {
        {"still paused", false, 2},
        {"resumed before the second is up", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig game(GameRig::joinByHand());
        ASSERT_TRUE(game.join());
        PlayerInfo* record = dynamic_cast<PlayerInfo*>(game.serverRoot()->playerInfoList->getChild(0));
        ASSERT_NE(record, nullptr);
        addGameObjects(game, 40);
        PauseRun run;
        bool bPausedAgain = false;
        // Frames of 0.02 s: a pause at 0, its resume at 0.1 s, a pause at
        // 0.2 s, resumed at 0.6 s or held to the end (2 s).
        for (int frame = 0; frame < 100; ++frame) {
            game.clock.advance(GameRig::FRAME);
            ContextOverlay* shown = game.serverRoot()->contextOverlay.get();
            if (shown && (frame == 5 || (c.bResumedBefore && frame == 30)))
                game.onServer([&] { game.serverRoot()->finishOverlay(shown->objectUID); });
            record->controls.newKey = frame == 0 || frame == 10 ? 1 : 0;
            game.tickServerRoot(GameRig::FRAME);
            if (frame == 10) bPausedAgain = game.serverRoot()->contextOverlay.get() != nullptr;
            run.sent.push_back(game.server->outPacket->usedLength());
            game.server->clearOutgoing();
        }
        EXPECT_TRUE(bPausedAgain);
        EXPECT_EQ(copiesSent(run), c.copies);
    }
}
