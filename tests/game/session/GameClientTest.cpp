// The game's client role: the crash traffic trace and the message console.
#include "game/session/GameClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/io/Packet.h"
#include "engine/net/NetRecorder.h"
#include "engine/net/Node.h"
#include "game/controller/GameController.h"
#include "game/session/MyRootObject.h"
#include "menu/MessageConsole.h"
#include "platform/NetAddress.h"
#include "platform/Platform.h"
#include "platform/WideText.h"
#include "support/GameRig.h"

namespace {

bool exists(const std::wstring& path) { return fileExists(path); }

// Stands in for the connection that a rig joined by hand does not make: it builds the client's
// node for the server under the host's own UID, then runs onConnect in the client's role. The
// trace tests need it because the recording starts in onConnect, not in the join.
void connectClient(GameRig& game) {
    GameClient* client = game.client;
    Node* server = RolePair::makeNode(client, game.server->hostUID, L"Host", NetAddress(L"127.0.0.1", 9));
    RolePair::as(client, [&] { client->onConnect(server, nullptr); });
}

}  // namespace

TEST(GameClient, CrashTraceFromConnectionToACleanEnd) {
    GameRig game(GameRig::joinByHand());
    ASSERT_TRUE(game.join());
    GameClient* client = game.client;
    const std::wstring trace = client->getCrashNetTrafficPath();
    EXPECT_EQ(trace, getUserDataFolder() + L"crash.QV5demo.net");
    EXPECT_FALSE(exists(trace));
    connectClient(game);
    EXPECT_TRUE(exists(trace));
    // A wave start asks for a new recording.
    deleteFile(trace);
    // The request waits in the controller's flow until the client's tick takes it. The file was
    // deleted just before, so finding it again proves that the tick began a new one.
    game.clientController()->getFlow().askTrafficRecordingRestart();
    RolePair::as(client, [&] { client->tick(0, 0.01); });
    // Taking the request also clears it, so false here means that the tick already consumed it.
    EXPECT_FALSE(game.clientController()->takeTrafficRecordingRestart());
    EXPECT_TRUE(exists(trace));
    // A clean end leaves none.
    delete client;
    // The test has deleted the client itself, so the rig must not keep the dangling pointer.
    game.client = nullptr;
    EXPECT_FALSE(exists(trace));
}

TEST(GameClient, TheSecondLocalPlayerNeitherRecordsNorDeletes) {
    GameRig game(GameRig::joinByHand());
    ASSERT_TRUE(game.join());
    GameClient* client = game.client;
    client->bSecondaryClient = true;
    const std::wstring trace = client->getCrashNetTrafficPath();
    // The secondary flag has to be set before this call, as onConnect is where a first player's
    // trace would begin.
    connectClient(game);
    EXPECT_FALSE(exists(trace));
    // The first player's trace stays when the second one ends.
    std::ofstream(wideToUtf8(trace)) << "first";
    delete client;
    game.client = nullptr;
    EXPECT_TRUE(exists(trace));
}

// A flood of empty payloads: the trace stops short of its cap, with one line.
TEST(GameClient, CrashTraceStopsAtItsCap) {
    EXPECT_EQ(NetRecorder::MAXFILESIZE, 64 * 1024 * 1024);
    GameRig game(GameRig::joinByHand());
    ASSERT_TRUE(game.join());
    GameClient* client = game.client;
    connectClient(game);
    ASSERT_NE(client->netRecorder, nullptr);
    // The header (5,064 bytes) and the state are in; each empty payload adds 12 bytes.
    const int64_t cap = client->netRecorder->getFileSize() + 12 * 100 + 5;
    client->netRecorder->maxFileSize = cap;
    const Packet empty(PACKET_NETWORK);
    // The cap leaves room for 100 records of 12 bytes plus 5 spare bytes, too few for the 101st.
    // The other 900 payloads must still be accepted: a full trace ends the recording, not the
    // game.
    for (int i = 0; i < 1000; i++) ASSERT_TRUE(RolePair::deliver(empty, client));
    const std::string trace = wideToUtf8(client->getCrashNetTrafficPath());
    client->stopRecording();
    std::ifstream in(trace, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so its position is the file's size: only whole records,
    // with the 5 spare bytes unused.
    EXPECT_EQ(static_cast<int64_t>(in.tellg()), cap - 5);
    const std::string log = game.readLog();
    const std::string line = "stopped: it reached its cap of " + std::to_string(cap) + " bytes.";
    const size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << log;
    // Searches past the first hit, so the payloads refused after the cap must not log the line
    // again.
    EXPECT_EQ(log.find(line, at + 1), std::string::npos);
}

TEST(GameClient, ConsoleHiddenInLocalGamesFourLinesForFourSecondsOtherwise) {
    struct Case {
        int gameType;
        bool hidden;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        GameRig game(GameRig::joinByHand(c.gameType));
        MessageConsole* console = game.client->console;
        ASSERT_NE(console, nullptr);
        EXPECT_EQ(console->hidden, c.hidden);
        EXPECT_EQ(console->maxLines, 4);
        EXPECT_EQ(console->fadeTime, 4.0);
        EXPECT_TRUE(console->stackUpward);
        EXPECT_TRUE(console->dimOlderLines);
        EXPECT_EQ(console->alignFlags, 40);
        ASSERT_TRUE(game.join());
        // Drops whatever the join itself may have printed, so that only the five messages below
        // are counted.
        console->lines.clear();
        RolePair::as(game.server, [&] {
            for (int i = 1; i <= 5; i++) game.serverRoot()->addSystemMessage(formatString(L"line %d", i), false);
        });
        ASSERT_TRUE(game.deliverToClient());
        ASSERT_EQ(console->lines.size(), 4u);
        EXPECT_EQ(console->lines.front(), L"line 2");
        EXPECT_EQ(console->lines.back(), L"line 5");
    }
}
