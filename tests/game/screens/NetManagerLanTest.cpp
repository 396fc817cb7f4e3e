// LAN games of the matchmaking screen on the fixed port 23016, each in a
// network namespace of its own where one can be made, else on this
// machine's port and run one at a time (ctest label "serial"): a search that
// finds nobody hosts on the port and waits with "Try again" and no
// countdown; a search that finds a host joins it without making a server.
// The search goes to 127.0.0.1 here, not to the broadcast address, but for
// the one test that broadcasts, which needs the namespace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/PercentageBar.h"
#include "engine/core/io/Packet.h"
#include "engine/net/GameType.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetRole.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/overlays/ContextOverlay.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/ControllerState.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "menu/MenuButton.h"
#include "menu/MessageConsole.h"
#include "platform/NetAddress.h"
#include "platform/WideText.h"
#include "support/GameRig.h"
#include "support/LoopbackNamespace.h"
#include "support/NetManagerStage.h"
#include "support/PortPasser.h"

namespace {

using States = std::vector<int>;

// Aims the LAN search at this machine for the life of the object.
struct LanSearchHere {
    NetAddress saved = ContextNetManager::lanSearchAddress;
    LanSearchHere() { ContextNetManager::lanSearchAddress = NetAddress(0x7F000001u, ContextNetManager::LANPORT); }
    ~LanSearchHere() { ContextNetManager::lanSearchAddress = saved; }
};

// Whether the LAN port is free on this machine now.
bool lanPortFree() {
    NetConnection probe(NetAddress(0u, ContextNetManager::LANPORT));
    return probe.isOpen();
}

// Why the test cannot have the LAN port; empty when it can (asked once the
// stage is up: the probe needs the engine). In a namespace of
// the test's own it always can. Outside one another program may hold it:
// where the run must have it (OQA_REQUIRE_LAN_PORT, which scripts/test
// sets) that fails the test, which skips as well.
std::string lanPortMissing(const LoopbackNamespace& isolated) {
    if (!isolated.unavailable()) {
        EXPECT_EQ(isolated.problem(), "");
        return isolated.problem();
    }
    if (lanPortFree()) return "";
    const std::string why = "port 23016 is taken on this machine and no network namespace can be made (" +
                            isolated.problem() + ")";
    if (LoopbackNamespace::requiredByTheRun()) ADD_FAILURE() << why << "; OQA_REQUIRE_LAN_PORT is set";
    return why;
}

// A stage whose LAN search asks this machine, in a network namespace of the
// test's own where one can be made; `missing` says why the test cannot have
// the LAN port (empty when it can).
struct LanStage {
    LoopbackNamespace isolated;
    NetManagerStage stage;
    const std::string missing = lanPortMissing(isolated);
    LanSearchHere here;

    // A screen whose search finds nobody and that hosts after its wait;
    // nullptr when it does not wait for players within 6 s.
    WatchedNetManager* hostOfAnEmptySearch() {
        auto* host = stage.addLoose(new WatchedNetManager(2, false, false));
        if (!stage.runUntil([&] { return host->state == ContextNetManager::STATE_WAITINGFORREMOTE; }, 6.0))
            return nullptr;
        return host;
    }
};

}  // namespace

TEST(NetManagerLan, SearchThatFindsNobodyHostsAndAPeerJoins) {
    LanStage lan;
    if (!lan.missing.empty()) GTEST_SKIP() << lan.missing;
    NetManagerStage& stage = lan.stage;
    EXPECT_EQ(ContextNetManager::lanSearchAddress.toString(), L"127.0.0.1:23016");

    // Nobody answers: after 5 s the screen hosts on the LAN port.
    auto* host = stage.addLoose(new WatchedNetManager(2, false, false));
    EXPECT_EQ(host->states, (States{6}));
    EXPECT_EQ(host->peerAddress, NetAddress(0x7F000001u, 23016));
    ASSERT_NE(host->client, nullptr);
    EXPECT_EQ(host->client->connection, host->connection);
    EXPECT_EQ(host->client->serverAddress, NetAddress(0x7F000001u, 23016));
    const double start = stage.now();
    ASSERT_TRUE(stage.runUntil([&] { return host->state == ContextNetManager::STATE_WAITINGFORREMOTE; }, 6.0));
    EXPECT_NEAR(stage.now() - start, 5.0, 0.05);
    EXPECT_EQ(host->states, (States{6, 3}));
    EXPECT_TRUE(host->bHosting);
    EXPECT_EQ(host->client, nullptr);
    ASSERT_NE(host->server, nullptr);
    EXPECT_EQ(host->server->maxNodes, 4);
    EXPECT_EQ(host->server->connection, host->connection);
    EXPECT_EQ(host->connection->address.getPort(), 23016);
    EXPECT_FALSE(host->tryAgainButton->bHidden);
    EXPECT_EQ(host->countdownLeft, 0.0);
    const std::vector<std::wstring> hostLines = {L"Creating local client...", L"Waiting for our local client to connect...",
                                                 L"No replies. Creating server...", L"Waiting for remote client..."};
    EXPECT_TRUE(std::equal(hostLines.begin(), hostLines.end(), host->console->lines.begin(), host->console->lines.end()))
        << wideToUtf8(host->consoleText());
    // It waits as long as it takes.
    stage.run(6.0);
    EXPECT_EQ(host->state, ContextNetManager::STATE_WAITINGFORREMOTE);
    EXPECT_TRUE(host->progressBar->bHidden);

    // A peer's search finds the host within its 5 s and makes no server.
    auto* peer = stage.addLoose(new WatchedNetManager(2, false, false));
    ASSERT_TRUE(stage.runUntil([&] { return peer->state == ContextNetManager::STATE_PLAY; }, 5.0))
        << wideToUtf8(peer->consoleText());
    EXPECT_EQ(peer->states, (States{6, 7}));
    EXPECT_EQ(peer->server, nullptr);
    EXPECT_FALSE(peer->bHosting);
    // The host makes its own player once the peer is there.
    ASSERT_TRUE(stage.runUntil([&] { return host->state == ContextNetManager::STATE_PLAY; }, 5.0))
        << wideToUtf8(host->consoleText());
    EXPECT_EQ(host->states, (States{6, 3, 5, 6, 7}));
    EXPECT_EQ(host->server->getNodeCount(), 2);
    EXPECT_NE(host->client->connection, host->connection);
    stage.run(0.5);
    EXPECT_TRUE(RolePair::sameObjectMaps(*host->server, *peer->client));
}

// "Try again" on a waiting LAN host starts a new search; the port is free
// again for it.
TEST(NetManagerLan, TryAgainSearchesAnew) {
    LanStage lan;
    if (!lan.missing.empty()) GTEST_SKIP() << lan.missing;
    NetManagerStage& stage = lan.stage;
    auto* host = lan.hostOfAnEmptySearch();
    ASSERT_NE(host, nullptr);
    host->tryAgainButton->bClicked = true;
    stage.frame();
    EXPECT_EQ(host->states, (States{6, 3, 5, 6}));
    EXPECT_EQ(host->server, nullptr);
    EXPECT_FALSE(host->bHosting);
    EXPECT_NE(host->connection->address.getPort(), 23016);
    EXPECT_TRUE(lanPortFree());
}

// The LAN port taken by another program: the fallback host cannot open it,
// says so and stops.
TEST(NetManagerLan, TakenPortStops) {
    LoopbackNamespace isolated;
    NetManagerStage stage;
    if (const std::string missing = lanPortMissing(isolated); !missing.empty()) GTEST_SKIP() << missing;
    NetConnection taken(NetAddress(0u, ContextNetManager::LANPORT));
    ASSERT_TRUE(taken.isOpen());
    // The search itself goes to nobody.
    const NetAddress saved = ContextNetManager::lanSearchAddress;
    ContextNetManager::lanSearchAddress = NetAddress(0x7F000001u, 9);
    auto* host = stage.addLoose(new WatchedNetManager(2, false, false));
    const bool bStopped = stage.runUntil([&] { return host->state == ContextNetManager::STATE_STOP; }, 6.0);
    ContextNetManager::lanSearchAddress = saved;
    ASSERT_TRUE(bStopped);
    EXPECT_EQ(host->states, (States{6, 8}));
    ASSERT_GE(host->console->lines.size(), 3u);
    const std::wstring& line = host->console->lines[host->console->lines.size() - 2];
    EXPECT_EQ(line.rfind(L"Could not open UDP port 23016: ", 0), 0u) << wideToUtf8(host->consoleText());
    EXPECT_EQ(host->console->lines.back(), L"Stop.");
    EXPECT_EQ(host->server, nullptr);
}

// With the real broadcast address, in a network namespace of the test's own
// with only the loopback interface, over which the broadcast address is
// routed: the broadcast comes back to this machine and leaves it by no
// interface. The peer takes the host's answer from port 23016 and from then
// on talks to that address only.
TEST(NetManagerLan, BroadcastSearchFindsTheHost) {
    LoopbackNamespace isolated;
    if (isolated.unavailable() && LoopbackNamespace::requiredByTheRun())
        ADD_FAILURE() << isolated.problem() << "; OQA_REQUIRE_LAN_PORT is set";
    if (isolated.unavailable()) GTEST_SKIP() << isolated.problem();
    ASSERT_EQ(isolated.problem(), "");
    NetManagerStage stage;
    ASSERT_TRUE(lanPortFree()) << "port 23016 is taken in a namespace of the test's own";
    {
        // The broadcast comes back here.
        NetConnection listener(NetAddress(0u, ContextNetManager::LANPORT));
        NetConnection sender(NetAddress(0u, 0));
        Packet hello(PACKET_NETWORK, 4);
        uint8_t bytes[4] = {1, 2, 3, 4};
        hello.doBytes(bytes, 4);
        sender.sendRaw(&hello, NetAddress(0xFFFFFFFFu, ContextNetManager::LANPORT));
        Packet* got = nullptr;
        for (int i = 0; i < 50 && !(got = listener.receive()); ++i) stage.frame();
        ASSERT_NE(got, nullptr) << "a broadcast over the namespace's loopback interface did not come back";
        listener.releasePacket(got);
    }
    EXPECT_EQ(ContextNetManager::lanSearchAddress, NetAddress(0xFFFFFFFFu, 23016));
    auto* host = stage.addLoose(new WatchedNetManager(2, false, false));
    ASSERT_TRUE(stage.runUntil([&] { return host->state == ContextNetManager::STATE_WAITINGFORREMOTE; }, 6.0));
    auto* peer = stage.addLoose(new WatchedNetManager(2, false, false));
    ASSERT_TRUE(stage.runUntil([&] { return peer->state == ContextNetManager::STATE_PLAY; }, 5.0))
        << wideToUtf8(peer->consoleText());
    EXPECT_EQ(peer->server, nullptr);
    EXPECT_EQ(peer->client->serverAddress.getPort(), 23016);
    EXPECT_NE(peer->client->serverAddress.getIP(), 0xFFFFFFFFu);
    // The namespace's only address, which the broadcast route sends from.
    EXPECT_EQ(peer->client->serverAddress.getIP(), 0x7F000001u);
    ASSERT_TRUE(stage.runUntil([&] { return host->state == ContextNetManager::STATE_PLAY; }, 5.0));
    EXPECT_EQ(host->server->getNodeCount(), 2);
}

namespace {

// A LAN game of a host and two peers, playing; the story done with.
struct LanGameOfThree {
    WatchedNetManager* host = nullptr;
    std::vector<WatchedNetManager*> peers;
    MyRootObject* root = nullptr;

    explicit LanGameOfThree(NetManagerStage& stage) {
        host = stage.addLoose(new WatchedNetManager(2, false, false));
        EXPECT_TRUE(stage.runUntil([&] { return host->state == ContextNetManager::STATE_WAITINGFORREMOTE; }, 6.0));
        for (int i = 0; i < 2; ++i) {
            peers.push_back(stage.addLoose(new WatchedNetManager(2, false, false)));
            EXPECT_TRUE(stage.runUntil([&] { return peers.back()->state == ContextNetManager::STATE_PLAY; }, 5.0))
                << wideToUtf8(peers.back()->consoleText());
        }
        EXPECT_TRUE(stage.runUntil([&] { return host->state == ContextNetManager::STATE_PLAY; }, 5.0));
        EXPECT_TRUE(stage.runUntil([&] { return host->server && host->server->getNodeCount() == 3; }, 5.0));
        stage.run(1.0);
        root = host->server ? rootOf(host->server) : nullptr;
        if (!root || !root->gameController.get()) return;
        RoleScope scope(host->server);
        if (const ContextOverlay* story = root->contextOverlay.get()) root->finishOverlay(story->objectUID);
    }
    bool isPlaying() const { return root && root->gameController.get() && !root->hasOverlay(); }
    // Every player is out: the server's game flow goes through its game over.
    void endInGameOver() const {
        RoleScope scope(host->server);
        root->gameController->gotoState(GC_GAMEOVER, 0);
    }
};

}  // namespace

// A LAN game of a host and two peers ends in game over: every player is told
// "Game over.", none that it was disconnected. The host's server stays until
// the peers have the last state, and a peer that reached the end keeps it
// when the server then goes.
TEST(NetManagerLan, GameOverIsToldToEveryPlayer) {
    LanStage lan;
    if (!lan.missing.empty()) GTEST_SKIP() << lan.missing;
    NetManagerStage& stage = lan.stage;
    LanGameOfThree game(stage);
    ASSERT_TRUE(game.isPlaying());
    stage.frame();
    game.endInGameOver();
    const std::vector<WatchedNetManager*> players = {game.host, game.peers[0], game.peers[1]};
    const bool bEnded = stage.runUntil(
        [&] {
            return std::all_of(players.begin(), players.end(),
                               [](const WatchedNetManager* p) { return p->state == ContextNetManager::STATE_STOP; });
        },
        30.0);
    ASSERT_TRUE(bEnded);
    for (const WatchedNetManager* player : players) {
        SCOPED_TRACE(player == game.host ? "host" : "peer");
        EXPECT_TRUE(player->consoleHas(L"Game over.")) << wideToUtf8(player->consoleText());
        EXPECT_FALSE(player->consoleHas(L"Disconnected from server.")) << wideToUtf8(player->consoleText());
    }
    EXPECT_FALSE(stage.logHas("did not acknowledge the last state"));
}

// A peer whose program stands still from the last seconds of the game on
// acknowledges nothing: the host's server waits for it one second after the
// host's own end and no longer, and the other peer is told "Game over.".
TEST(NetManagerLan, GameOverWaitsASecondAtMostForAPeer) {
    LanStage lan;
    if (!lan.missing.empty()) GTEST_SKIP() << lan.missing;
    NetManagerStage& stage = lan.stage;
    LanGameOfThree game(stage);
    ASSERT_TRUE(game.isPlaying());
    stage.frame();
    game.endInGameOver();
    // Two seconds before the end the second peer is no longer ticked.
    ASSERT_TRUE(stage.runUntil([&] { return game.root->gameController->state == GC_GAMEOVERTRANSITION; }, 20.0));
    std::unique_ptr<ContextNetManager> frozen;
    for (auto& screen : stage.loose)
        if (screen.get() == game.peers[1]) frozen = std::move(screen);
    stage.loose.erase(std::remove(stage.loose.begin(), stage.loose.end(), nullptr), stage.loose.end());
    ASSERT_NE(frozen, nullptr);

    ASSERT_TRUE(stage.runUntil(
        [&] { return game.host->client && game.host->client->exitReason == NetRole::EXIT_GAMEOVER; }, 5.0));
    const double ended = stage.now();
    ASSERT_TRUE(stage.runUntil([&] { return game.host->state == ContextNetManager::STATE_STOP; }, 5.0));
    const double waited = stage.now() - ended;
    EXPECT_GE(waited, 1.0 - 0.02);
    EXPECT_LE(waited, 1.0 + 0.1);
    EXPECT_TRUE(game.host->consoleHas(L"Game over.")) << wideToUtf8(game.host->consoleText());
    EXPECT_TRUE(stage.logHas("Game over: a peer did not acknowledge the last state within 1 s."));
    ASSERT_TRUE(stage.runUntil([&] { return game.peers[0]->state == ContextNetManager::STATE_STOP; }, 5.0));
    EXPECT_TRUE(game.peers[0]->consoleHas(L"Game over.")) << wideToUtf8(game.peers[0]->consoleText());
    EXPECT_FALSE(game.peers[0]->consoleHas(L"Disconnected from server."));
}

namespace {

// The LAN port on this machine, where a search aimed here asks.
const NetAddress kLanHost(0x7F000001u, ContextNetManager::LANPORT);

// The stage's frames with sockets beside the screens, stepped after each.
struct FramesWith {
    NetManagerStage& stage;
    std::function<void()> beside;

    void frame() const {
        stage.frame();
        beside();
    }
    bool runUntil(const std::function<bool()>& condition, double seconds) const {
        const double end = stage.now() + seconds;
        while (!condition()) {
            if (stage.now() >= end) return false;
            frame();
        }
        return true;
    }
};

}  // namespace

// A LAN host whose three free seats three addresses take and pass from port
// to port, never playing: a search is told "Server is full." while the seats
// are held, keeps asking instead of hosting a game of its own, and is in
// within 10 s once a held seat gives way; the host's own player keeps its seat.
TEST(NetManagerLan, SearchOfAGameWhoseSeatsArePassedGetsIn) {
    LanStage lan;
    if (!lan.missing.empty()) GTEST_SKIP() << lan.missing;
    NetManagerStage& stage = lan.stage;
    auto* host = lan.hostOfAnEmptySearch();
    ASSERT_NE(host, nullptr);
    std::vector<std::unique_ptr<PortPasser>> passers;
    for (uint32_t ip : {0x7F000002u, 0x7F000003u, 0x7F000004u}) {
        passers.push_back(std::make_unique<PortPasser>(ip, kLanHost));
        ASSERT_TRUE(passers.back()->isOpen());
    }
    const FramesWith frames{stage, [&] {
                                for (const auto& passer : passers) passer->step(kLanHost, stage.now());
                            }};
    // The passers hold three seats, the host's own player the fourth.
    const double seated = stage.now();
    ASSERT_TRUE(frames.runUntil([&] { return host->server && host->server->getNodeCount() == 4; }, 3.0))
        << wideToUtf8(host->consoleText());
    ASSERT_TRUE(frames.runUntil([&] { return stage.logHas("The player at 127.0.0.1:"); }, 3.0));
    ASSERT_LT(stage.now(), seated + 2.0) << "the seats filled too slowly to tell";

    auto* peer = stage.addLoose(new WatchedNetManager(2, false, false));
    const double start = stage.now();
    ASSERT_TRUE(frames.runUntil([&] { return peer->state != ContextNetManager::STATE_WAITLOCALCONNECT; }, 12.0))
        << wideToUtf8(peer->consoleText());
    const double waited = stage.now() - start;
    std::printf("[ seats    ] the search in after %.2f s\n", waited);
    ASSERT_EQ(peer->states, (States{6, 7})) << wideToUtf8(peer->consoleText());
    EXPECT_LE(waited, 10.0);
    // Longer than one wait of the search: the host said it was full meanwhile.
    EXPECT_GT(waited, ContextNetManager::LOCALCOUNTDOWN);
    EXPECT_EQ(peer->server, nullptr);
    EXPECT_FALSE(peer->bHosting);
    EXPECT_FALSE(peer->consoleHas(L"No replies. Creating server...")) << wideToUtf8(peer->consoleText());
    EXPECT_TRUE(peer->consoleHas(L"CLIENT failure: Server is full.")) << wideToUtf8(peer->consoleText());
    EXPECT_EQ(std::count(peer->console->lines.begin(), peer->console->lines.end(),
                         std::wstring(L"CLIENT failure: Server is full.")),
              1);
    // Both players play on.
    frames.runUntil([] { return false; }, 2.0);
    ASSERT_EQ(peer->state, ContextNetManager::STATE_PLAY);
    ASSERT_EQ(host->state, ContextNetManager::STATE_PLAY);
    EXPECT_EQ(peer->client->exitReason, NetRole::EXIT_NONE);
    EXPECT_EQ(host->client->exitReason, NetRole::EXIT_NONE);
}

// A LAN host that refuses every CONNECT with "Server is full." (a game of no
// seats): the search hosts no game of its own while the host answers. One that
// answers all along is asked 15 s, then the search stops with the host's
// reason; one that goes away is silence, and the search hosts after a wait
// without an answer.
TEST(NetManagerLan, SearchAnsweredOnlyByRefusalsHostsNoGame) {
    struct Case {
        const char* name;
        // Seconds the host answers; it goes away then.
        double answersFor;
        std::vector<int> states;
        double endsAfter;
        bool bHosts;
    };
    const Case cases[] = {
        {"answering all along", 60.0, {6, 8}, 15.0, false},
        {"going away after 2 s", 2.0, {6, 3}, 10.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanStage lan;
        if (!lan.missing.empty()) GTEST_SKIP() << lan.missing;
        NetManagerStage& stage = lan.stage;
        auto full = std::make_unique<GameServer>(L"QV5demo", L"Host", GAME_LAN, 0, nullptr, 5.05);
        full->connection = new NetConnection(NetAddress(0u, ContextNetManager::LANPORT));
        full->bOwnsConnection = true;
        ASSERT_TRUE(full->connection->isOpen());
        full->start();
        THEROLE = nullptr;
        auto* peer = stage.addLoose(new WatchedNetManager(2, false, false));
        const double start = stage.now();
        const FramesWith frames{stage, [&] {
                                    if (full && stage.now() >= start + c.answersFor) full.reset();
                                    if (!full) return;
                                    full->tick(stage.now(), GameRig::FRAME);
                                    THEROLE = nullptr;
                                }};
        ASSERT_TRUE(frames.runUntil([&] { return peer->state != ContextNetManager::STATE_WAITLOCALCONNECT; }, 20.0))
            << wideToUtf8(peer->consoleText());
        EXPECT_NEAR(stage.now() - start, c.endsAfter, 0.1) << wideToUtf8(peer->consoleText());
        EXPECT_EQ(peer->states, c.states);
        EXPECT_EQ(peer->bHosting, c.bHosts);
        EXPECT_EQ(peer->consoleHas(L"No replies. Creating server..."), c.bHosts) << wideToUtf8(peer->consoleText());
        EXPECT_TRUE(peer->consoleHas(L"CLIENT failure: Server is full.")) << wideToUtf8(peer->consoleText());
        if (!c.bHosts) {
            // The host's reason, then the stop, and "Try again".
            const auto& lines = peer->console->lines;
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[lines.size() - 2], L"CLIENT failure: Server is full.") << wideToUtf8(peer->consoleText());
            EXPECT_EQ(lines.back(), L"Stop.");
            EXPECT_FALSE(peer->tryAgainButton->bHidden);
            EXPECT_EQ(peer->server, nullptr);
        }
        full.reset();
        stage.removeLoose(peer);
    }
}
