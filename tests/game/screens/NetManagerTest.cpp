// The matchmaking screen: games on one machine over the emulated localhost,
// the playback of the crash trace, and internet games through the stand-in
// master server over loopback UDP, two screens in one process on one
// injected clock.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/PercentageBar.h"
#include "engine/audio/OqaAudio.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/OqaNetwork.h"
#include "engine/audio/SoundStream.h"
#include "game/program/GameGlobal.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "masterserver/MasterServerStandIn.h"
#include "menu/ContextHallOfFame.h"
#include "menu/ContextManager.h"
#include "menu/MenuButton.h"
#include "menu/MessageConsole.h"
#include "menu/WorldMap.h"
#include "platform/ByteBuffer.h"
#include "platform/ProgramRandom.h"
#include "platform/Utf8Field.h"
#include "platform/WideText.h"
#include "support/ChildProcess.h"
#include "support/HexText.h"
#include "support/NetManagerStage.h"

namespace {

using States = std::vector<int>;
using Bytes = std::vector<uint8_t>;

bool playing(const ContextNetManager* screen) { return screen->state == ContextNetManager::STATE_PLAY; }

// The screen the matchmaking screen covers, as the career hub would be.
struct CoveredScreen : Context {
    CoveredScreen() { bDeleteOnClose = true; }
};

// A UDP endpoint of the test's own on 127.0.0.1 (a real socket), to stand
// for a master server that the test answers by hand.
struct FakeMaster {
    // Any address: a real socket even while 127.0.0.1 is emulated.
    NetConnection socket{NetAddress(0u, 0)};
    NetAddress address() const { return NetAddress(0x7F000001u, socket.address.getPort()); }
    // The next datagram within the frames, or empty.
    Bytes receive(NetManagerStage& stage, NetAddress* from = nullptr, int frames = 10) {
        for (int i = 0; i < frames; ++i) {
            if (Packet* got = socket.receive()) {
                Bytes bytes(got->buffer, got->buffer + got->usedLength());
                if (from) *from = got->address;
                socket.releasePacket(got);
                return bytes;
            }
            stage.frame();
        }
        return {};
    }
    void send(const Bytes& bytes, const NetAddress& to) {
        Packet packet(PACKET_NETWORK, -1);
        packet.doBytes(const_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        socket.sendRaw(&packet, to);
    }
};

// A reply as a master server writes it: its bytes, then the ticket of the
// heartbeat it answers.
Bytes answering(Bytes reply, uint32_t ticket) {
    for (int i = 0; i < 4; ++i) reply.push_back(static_cast<uint8_t>(ticket >> (8 * i)));
    return reply;
}

// A match reply naming the peer, at the default place; no ticket yet.
Bytes matchNaming(bool bHosting, const NetAddress& peer) {
    const uint32_t ip = peer.getIP();
    const uint16_t port = peer.getPort();
    return {0x03,
            static_cast<uint8_t>(bHosting ? 0x01 : 0x00),
            static_cast<uint8_t>(ip),
            static_cast<uint8_t>(ip >> 8),
            static_cast<uint8_t>(ip >> 16),
            static_cast<uint8_t>(ip >> 24),
            static_cast<uint8_t>(port),
            static_cast<uint8_t>(port >> 8),
            0x00,
            0x00,
            0x00,
            0x00,
            0x00,
            0xBC};
}

// Where a screen's connection is reached over loopback.
NetAddress loopbackOf(const ContextNetManager* screen) {
    return NetAddress(0x7F000001u, screen->connection->address.getPort());
}

// Whether the lines appear on the console in this order.
bool linesInOrder(const WatchedNetManager* screen, const std::vector<std::wstring>& expected) {
    size_t next = 0;
    for (const std::wstring& line : screen->console->lines)
        if (next < expected.size() && line == expected[next]) ++next;
    return next == expected.size();
}

}  // namespace

// --- One machine ----------------------------------------------------------------------

// A solo game: server and client over the emulated localhost, even with the
// emulation switched off; 6 -> 7; the back key does nothing; the player's
// quit stops it, the screen closes and the menu music plays again.
TEST(NetManagerLocal, SoloGameRunsAndAQuitClosesTheScreen) {
    NetManagerStage stage;
    stage.rig.engine.pNetwork->bEmulateLocalhost = false;
    auto* covered = new CoveredScreen();
    stage.stack->push(covered);
    stage.frame();
    auto* screen = stage.push(new WatchedNetManager(0, false, false));
    EXPECT_EQ(screen->states, (States{6}));
    ASSERT_NE(screen->server, nullptr);
    ASSERT_NE(screen->client, nullptr);
    EXPECT_EQ(screen->secondClient, nullptr);
    EXPECT_EQ(screen->connection, nullptr);
    EXPECT_EQ(screen->server->maxNodes, 1);
    EXPECT_TRUE(screen->server->connection->bEmulated);
    EXPECT_TRUE(screen->client->connection->bEmulated);
    EXPECT_EQ(screen->server->connection->wsaSocket, -1);
    EXPECT_EQ(screen->client->connection->wsaSocket, -1);
    // The game's own roles, each knowing the lobby that made it.
    auto* server = dynamic_cast<GameServer*>(screen->server);
    auto* client = dynamic_cast<GameClient*>(screen->client);
    ASSERT_NE(server, nullptr);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(server->owner, screen);
    EXPECT_EQ(client->owner, screen);
    EXPECT_EQ(screen->client->playerName, L"Ann");
    EXPECT_EQ(screen->client->identity, L"QV5demo");
    EXPECT_FALSE(screen->bCloseOnEscape);
    EXPECT_TRUE(stage.logHas("Starting net manager for gametype 0, bFriendsGame=0, bDoNotMatch=0"));

    ASSERT_TRUE(stage.runUntil([&] { return playing(screen); }, 2.0));
    EXPECT_EQ(screen->states, (States{6, 7}));
    EXPECT_TRUE(linesInOrder(screen, {L"Waiting for our local client to connect...", L"Play!"}));
    // From the next frame on the game has the pointer and the keys.
    EXPECT_TRUE(screen->bShowPointer);
    stage.frame();
    EXPECT_FALSE(screen->bShowPointer);
    EXPECT_FALSE(screen->bKeyNavigation);
    EXPECT_FALSE(stage.rig.engine.bTickWhilePaused);
    EXPECT_TRUE(stage.logHas("State=6"));
    EXPECT_TRUE(stage.logHas("State=7"));
    stage.run(0.5);

    // The back key does nothing here.
    stage.rig.screen.input->keyState[DIK_ESCAPE] = 1;
    stage.frame();
    stage.rig.screen.input->keyState[DIK_ESCAPE] = 0;
    stage.frame();
    EXPECT_EQ(stage.stack->getActive(), screen);
    EXPECT_FALSE(screen->bCloseRequested);
    EXPECT_TRUE(playing(screen));

    stage.rig.engine.pAudio->pMusic = nullptr;
    screen->client->exitReason = NetRole::EXIT_USERQUIT;
    stage.frame();
    EXPECT_EQ(screen->states, (States{6, 7, 8}));
    EXPECT_TRUE(linesInOrder(screen, {L"Play!", L"User requested exit.", L"Stop."}));
    EXPECT_EQ(screen->server, nullptr);
    EXPECT_EQ(screen->client, nullptr);
    EXPECT_TRUE(screen->bCloseRequested);
    EXPECT_TRUE(stage.logHas("Resetting..."));
    EXPECT_TRUE(stage.logHas("Reset OK."));
    stage.frame();
    // Closed and gone; the menu music again.
    EXPECT_EQ(stage.stack->getActive(), covered);
    ASSERT_NE(stage.rig.engine.pAudio->pMusic, nullptr);
    EXPECT_EQ(stage.rig.engine.pAudio->pMusic, dynamic_cast<SoundStream*>(stage.rig.resources->find(L"musicMenu", false)));
}

// Game over in a solo game shows the hall of fame over the ended screen;
// closing it leaves both.
TEST(NetManagerLocal, GameOverShowsTheHallOfFame) {
    NetManagerStage stage;
    auto* covered = new CoveredScreen();
    stage.stack->push(covered);
    auto* screen = stage.push(new WatchedNetManager(0, false, false));
    ASSERT_TRUE(stage.runUntil([&] { return playing(screen); }, 2.0));
    screen->client->exitReason = NetRole::EXIT_GAMEOVER;
    stage.frame();
    EXPECT_EQ(screen->states, (States{6, 7, 8}));
    EXPECT_TRUE(linesInOrder(screen, {L"Game over.", L"Stop."}));
    EXPECT_TRUE(screen->bCloseRequested);
    EXPECT_EQ(screen->client, nullptr);
    stage.frame();
    auto* fame = dynamic_cast<ContextHallOfFame*>(stage.stack->getActive());
    ASSERT_NE(fame, nullptr);
    fame->bCloseRequested = true;
    stage.frame();
    EXPECT_EQ(stage.stack->getActive(), covered);
}

// Two players on one machine: the second client is flagged, both join.
TEST(NetManagerLocal, TwoPlayersFlagTheSecondClient) {
    NetManagerStage stage;
    auto* screen = stage.push(new WatchedNetManager(1, false, false));
    ASSERT_NE(screen->secondClient, nullptr);
    EXPECT_EQ(screen->server->maxNodes, 2);
    EXPECT_FALSE(screen->client->bSecondaryClient);
    EXPECT_TRUE(screen->secondClient->bSecondaryClient);
    EXPECT_TRUE(screen->secondClient->connection->bEmulated);
    ASSERT_TRUE(stage.runUntil([&] { return playing(screen) && screen->secondClient->getNodeCount() == 1; }, 2.0));
    EXPECT_EQ(screen->server->getNodeCount(), 2);
    screen->client->exitReason = NetRole::EXIT_USERQUIT;
    stage.frame();
    EXPECT_EQ(screen->secondClient, nullptr);
    EXPECT_TRUE(screen->bCloseRequested);
}

// The playback of the crash trace: a recorded one plays and ends with
// "Playback finished."; a missing or damaged one ends at once the same way.
TEST(NetManagerLocal, PlaybackEndsWithItsExitReason) {
    NetManagerStage stage;
    // A solo game records the trace; it is kept aside before the clean end deletes it.
    std::string trace;
    Bytes recorded;
    {
        auto* solo = stage.push(new WatchedNetManager(0, false, false));
        ASSERT_TRUE(stage.runUntil([&] { return playing(solo); }, 2.0));
        stage.run(1.0);
        trace = wideToUtf8(static_cast<GameClient*>(solo->client)->getCrashNetTrafficPath());
        solo->client->stopRecording();
        std::ifstream in(trace, std::ios::binary);
        recorded.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        solo->client->exitReason = NetRole::EXIT_USERQUIT;
        stage.run(0.1);
    }
    ASSERT_GT(recorded.size(), 100u);
    EXPECT_FALSE(std::filesystem::exists(trace));

    struct Case {
        const char* name;
        bool bFile;
        bool bDamaged;
        double minimumPlay;
    };
    const Case cases[] = {
        {"recorded", true, false, 0.5},
        {"missing", false, false, 0.0},
        {"damaged", true, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bFile) {
            Bytes bytes = recorded;
            if (c.bDamaged) bytes.resize(20);
            std::ofstream(trace, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
        }
        auto* screen = stage.push(new WatchedNetManager(4, false, false));
        EXPECT_EQ(screen->states, (States{7}));
        ASSERT_NE(screen->client, nullptr);
        EXPECT_EQ(screen->server, nullptr);
        const double start = stage.now();
        ASSERT_TRUE(stage.runUntil([&] { return screen->state == ContextNetManager::STATE_STOP; }, 30.0));
        EXPECT_GE(stage.now() - start, c.minimumPlay);
        EXPECT_EQ(screen->states, (States{7, 8}));
        EXPECT_TRUE(linesInOrder(screen, {L"Play!", L"Playback finished.", L"Stop."}));
        // A playback is no game on one machine: it stays for Try again or Cancel.
        EXPECT_FALSE(screen->bCloseRequested);
        EXPECT_FALSE(screen->tryAgainButton->bHidden);
        screen->cancelButton->bClicked = true;
        stage.frame();
        stage.frame();
        EXPECT_NE(stage.stack->getActive(), screen);
    }
}

// In a child whose network namespace has no interface up, a solo game still
// reaches Play: it opens no socket.
TEST(NetManagerLocal, SoloGameNeedsNoNetwork) {
    const ChildResult child = runInChild([] {
        if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) std::_Exit(77);
        int status = 1;
        {
            NetManagerStage stage;
            stage.rig.engine.pNetwork->bEmulateLocalhost = false;
            auto* screen = stage.push(new WatchedNetManager(0, false, false));
            if (stage.runUntil([&] { return playing(screen); }, 2.0) && screen->client->connection->wsaSocket < 0 &&
                screen->server->connection->wsaSocket < 0)
                status = 0;
        }
        std::_Exit(status);
    });
    if (child.exitStatus == 77) GTEST_SKIP() << "no right to make a network namespace";
    EXPECT_EQ(child.exitStatus, 0) << child.output;
}

// --- Internet ---------------------------------------------------------------------------

// The heartbeat the screen sends is the golden one with its own ticket; the
// reset goes out when the screen goes, and a registered reply from another
// port is not taken.
TEST(NetManagerInternet, DatagramsOnTheWire) {
    NetManagerStage stage;
    FakeMaster master;
    stage.rig.global->config.masterServerAddress = master.address();
    toUtf8Field32(stage.rig.global->config.networkKeyword, L"abc");
    auto* screen = stage.addLoose(new WatchedNetManager(3, true, false));
    EXPECT_EQ(screen->states, (States{1}));
    EXPECT_EQ(screen->countdownLeft, 3.0);
    EXPECT_EQ(screen->heartbeatInterval, 600.0);
    NetAddress from;
    const Bytes heartbeat = master.receive(stage, &from);
    const uint32_t t = screen->ticket;
    const Bytes golden = {0xFB, 0xFC, 0xFD, 0xFE, 0x01, static_cast<uint8_t>(t), static_cast<uint8_t>(t >> 8),
                          static_cast<uint8_t>(t >> 16), static_cast<uint8_t>(t >> 24), 0x0A, 0x00, 0x07, 0xFB,
                          0xFC, 0x9F, 0xCE, 0xCF, 0xC7, 0xC5, 0x9A, 0x99, 0xA1, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0xBC, 0x02, 0x00, 0x04, 0x03, 0xCB, 0xC8, 0xC9};
    EXPECT_EQ(hexOf(heartbeat), hexOf(golden));
    EXPECT_EQ(from, loopbackOf(screen));

    // A registered reply from the master's address on another port is no reply.
    FakeMaster other;
    other.send(answering({0x02, 0x00, 0x00, 0xF0, 0x41}, t), from);
    stage.run(0.5);
    EXPECT_EQ(screen->state, ContextNetManager::STATE_REGISTERING);
    // From the right address and port it is.
    master.send(answering({0x02, 0x00, 0x00, 0xF0, 0x41}, t), from);
    ASSERT_TRUE(stage.runUntil([&] { return screen->state == ContextNetManager::STATE_WAITINGFORMATCH; }, 1.0));
    EXPECT_EQ(screen->heartbeatInterval, 30.0);
    EXPECT_NEAR(screen->nextHeartbeatTime - stage.now(), 30.0, 0.1);
    EXPECT_TRUE(linesInOrder(screen, {L"Registering...", L"Successful registration!", L"Waiting for match..."}));

    // A match naming the broadcast address is refused and logged; the state stays.
    master.send(answering({0x03, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xE8, 0x59, 0, 0, 0, 0, 0, 0xBC}, t), from);
    stage.run(0.2);
    EXPECT_EQ(screen->state, ContextNetManager::STATE_WAITINGFORMATCH);
    EXPECT_TRUE(stage.logHas(
        "WARNING: dropped a master server datagram: a match with the unusable address 255.255.255.255:23016."));
    // So is an error reply while waiting for a match.
    master.send(answering({0x00, 0x01, 0xC4}, t), from);
    stage.run(0.2);
    EXPECT_EQ(screen->state, ContextNetManager::STATE_WAITINGFORMATCH);
    EXPECT_TRUE(stage.logHas("WARNING: dropped a master server reply of kind 0 in state 2."));

    stage.removeLoose(screen);
    EXPECT_EQ(hexOf(master.receive(stage)), "fbfcfdfe04");
}

namespace {
// What the system's random source gives, in place of the kernel's.
uint32_t systemRandomGives = 0;
bool systemRandomForTicket(uint32_t* seed) {
    *seed = systemRandomGives;
    return true;
}
}  // namespace

// The ticket that replies must echo comes from the system's random source,
// never from the program's generator, whose draws a peer can work out: the
// generator seeded alike before each of two matchmakings, each heartbeat
// carries the number the system's source gave for it.
TEST(NetManagerInternet, TheTicketComesFromTheSystemsRandomSource) {
    NetManagerStage stage;
    FakeMaster master;
    stage.rig.global->config.masterServerAddress = master.address();
    // The environment puts the kernel's source back after the test.
    kernelSeedSource = systemRandomForTicket;
    for (const uint32_t drawn : {0x9E3779B9u, 0x7F4A7C15u}) {
        SCOPED_TRACE(drawn);
        systemRandomGives = drawn;
        seedProgramRandom(12345u);
        auto* screen = stage.addLoose(new WatchedNetManager(3, true, false));
        const Bytes heartbeat = master.receive(stage);
        ASSERT_GE(heartbeat.size(), 9u);
        uint32_t echoed = 0;
        for (int i = 0; i < 4; ++i) echoed |= uint32_t{heartbeat[size_t(5 + i)]} << (8 * i);
        EXPECT_EQ(echoed, drawn);
        EXPECT_EQ(screen->ticket, drawn);
        stage.removeLoose(screen);
        EXPECT_EQ(hexOf(master.receive(stage)), "fbfcfdfe04");
    }
}

// A master server that challenges gets the same heartbeat again with the
// cookie after its keyword, once per heartbeat: a second challenge gets
// nothing. (One that sends no challenge gets the plain heartbeat, above.)
TEST(NetManagerInternet, AChallengeIsAnsweredOncePerHeartbeat) {
    NetManagerStage stage;
    FakeMaster master;
    stage.rig.global->config.masterServerAddress = master.address();
    auto* screen = stage.addLoose(new WatchedNetManager(3, true, false));
    NetAddress from;
    const Bytes heartbeat = master.receive(stage, &from);
    ASSERT_FALSE(heartbeat.empty());
    master.send(answering({0x05, 0x11, 0x22, 0x33, 0x44}, screen->ticket), from);
    Bytes answer = heartbeat;
    answer.insert(answer.end(), {0x11, 0x22, 0x33, 0x44});
    EXPECT_EQ(hexOf(master.receive(stage)), hexOf(answer));
    EXPECT_EQ(screen->state, ContextNetManager::STATE_REGISTERING);
    master.send(answering({0x05, 0x55, 0x66, 0x77, 0x88}, screen->ticket), from);
    EXPECT_TRUE(master.receive(stage).empty());
    master.send(answering({0x02, 0x00, 0x00, 0xF0, 0x41}, screen->ticket), from);
    ASSERT_TRUE(stage.runUntil([&] { return screen->state == ContextNetManager::STATE_WAITINGFORMATCH; }, 1.0));
}

// The game registers with the stand-in whether it challenges or not, and a
// host that does not match starts at once.
TEST(NetManagerInternet, RegistersWithAndWithoutTheChallenge) {
    for (bool bChallenge : {true, false}) {
        SCOPED_TRACE(bChallenge ? "challenge" : "no challenge");
        NetManagerStage stage(true);
        stage.master->setChallenge(bChallenge);
        auto* screen = stage.addLoose(new WatchedNetManager(3, false, true));
        ASSERT_TRUE(stage.runUntil([&] { return playing(screen); }, 5.0)) << wideToUtf8(screen->consoleText());
        EXPECT_EQ(stage.master->listEntries().size(), 1u);
        EXPECT_EQ(stage.master->countChallenges(), bChallenge ? 1 : 0);
        EXPECT_EQ(stage.logHas("Answering the master server's challenge."), bChallenge);
    }
}

// Two screens meet through the stand-in: the first to register hosts
// (1, 2, 3, 5, 6, 7), the other joins it (1, 2, 4, 5, 6, 7), and both
// worlds agree. The master server is named by the user key for the run.
TEST(NetManagerInternet, GuestAndHostMeetOverLoopback) {
    NetManagerStage stage(true);
    const NetAddress master(0x7F000001u, stage.master->getPort());
    stage.rig.global->config.masterServerAddress = NetAddress(0x0A000001u, 1);
    const std::string key = "[Oqa]\nmasterServerOverride=127.0.0.1:" + std::to_string(master.getPort()) + "\n";
    MemoryIniFile ini(ByteBuffer(key.data(), static_cast<int>(key.size())));
    stage.rig.engine.readMasterServerOverride(ini);
    ASSERT_EQ(stage.rig.global->config.getMasterServerAddress(), master);

    auto* host = stage.addLoose(new WatchedNetManager(3, false, false));
    auto* guest = stage.addLoose(new WatchedNetManager(3, false, false));
    ASSERT_TRUE(stage.runUntil([&] { return playing(host) && playing(guest); }, 20.0))
        << wideToUtf8(host->consoleText()) << wideToUtf8(guest->consoleText());
    EXPECT_EQ(host->states, (States{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(guest->states, (States{1, 2, 4, 5, 6, 7}));
    EXPECT_TRUE(linesInOrder(host, {L"Registering...", L"Successful registration!", L"Waiting for match...",
                                    L"Matched with: " + loopbackOf(guest).toString(),
                                    L"Game will be hosted on this computer.", L"Waiting for remote client...",
                                    L"Creating local client...", L"Waiting for our local client to connect...",
                                    L"Play!"}));
    EXPECT_TRUE(linesInOrder(guest, {L"Registering...", L"Successful registration!", L"Waiting for match...",
                                     L"Matched with: " + loopbackOf(host).toString(), L"Game is hosted remotely.",
                                     L"Creating local client...", L"Waiting for our local client to connect...",
                                     L"Play!"}));
    EXPECT_TRUE(stage.logHas("Sent probe to " + wideToUtf8(loopbackOf(guest).toString()) + "."));
    EXPECT_TRUE(stage.logHas("Sent probe to " + wideToUtf8(loopbackOf(host).toString()) + "."));
    // The maps of the match, the peer's pin at the default place.
    ASSERT_NE(host->worldMap, nullptr);
    EXPECT_FALSE(host->worldMap->pPushpin->bHidden);
    EXPECT_EQ(host->worldMap->position.y, -140.0f);
    EXPECT_EQ(host->worldMap->scale.x, 0.25f);
    // The host's own client and the guest: two players; the guest reached the host.
    EXPECT_EQ(host->server->getNodeCount(), 2);
    EXPECT_EQ(guest->server, nullptr);
    EXPECT_EQ(guest->client->connection, guest->connection);
    stage.run(1.0);
    EXPECT_TRUE(RolePair::sameObjectMaps(*host->server, *guest->client));
    EXPECT_TRUE(RolePair::sameObjectMaps(*host->server, *host->client));
}

// With bDoNotMatch the registered player hosts at once: 1 -> 5, never 2.
TEST(NetManagerInternet, DoNotMatchHostsRightAfterRegistering) {
    NetManagerStage stage(true);
    auto* screen = stage.addLoose(new WatchedNetManager(3, false, true));
    ASSERT_TRUE(stage.runUntil([&] { return playing(screen); }, 5.0)) << wideToUtf8(screen->consoleText());
    EXPECT_EQ(screen->states, (States{1, 5, 6, 7}));
    EXPECT_TRUE(screen->bHosting);
    EXPECT_EQ(screen->server->connection, screen->connection);
    EXPECT_FALSE(screen->server->bOwnsConnection);
    EXPECT_NE(screen->client->connection, screen->connection);
    EXPECT_EQ(screen->server->getNodeCount(), 1);
    EXPECT_EQ(stage.master->listEntries().size(), 1u);
    // The server's connect hook brought the next heartbeat to a second after
    // the own client joined (a frame or two ago).
    EXPECT_NEAR(screen->nextHeartbeatTime - stage.now(), 1.0, 0.05);
}

// The game roles hand what comes from the master server's address and port
// to their screen; a role without one drops it; from elsewhere it is the
// game's.
TEST(NetManagerInternet, RolesKeepMasterServerDatagramsFromTheGame) {
    NetManagerStage stage;
    GameServer server(L"QV5demo", L"Host", 3, 4, nullptr, 5.05);
    RolePair::attachConnection(&server);
    server.start();
    GameClient knocking(L"QV5demo", L"Guest", 3, nullptr, 5.05);
    RolePair::attachConnection(&knocking);
    knocking.start(server.connection->address);
    THEROLE = nullptr;
    auto tickBoth = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            stage.frame();
            server.tick(stage.now(), GameRig::FRAME);
            knocking.tick(stage.now(), GameRig::FRAME);
        }
        THEROLE = nullptr;
    };
    // The client's CONNECTs come from the master server's address: dropped.
    stage.rig.global->config.masterServerAddress = knocking.connection->address;
    tickBoth(100);
    EXPECT_EQ(server.getNodeCount(), 0);
    EXPECT_FALSE(stage.logHas("New Connect attempt"));
    // From any other address they are the game's.
    stage.rig.global->config.masterServerAddress = NetAddress(0x7F000001u, 27900);
    tickBoth(100);
    EXPECT_EQ(server.getNodeCount(), 1);
    EXPECT_EQ(knocking.getNodeCount(), 1);
}

// No usable answer to the registration: three heartbeats 3 s apart, the
// attempt lines, the wizard line and Stop, 9 s after the start.
TEST(NetManagerInternet, ThreeSilencesEndTheRegistration) {
    struct Case {
        const char* name;
        bool bSilent;
        bool bSecondSocket;
        bool bNobody;
        int heartbeats;
    };
    const Case cases[] = {
        {"silent master server", true, false, false, 3},
        {"answers from another port", false, true, false, 3},
        {"nobody at the address", false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetManagerStage stage(true);
        stage.master->setSilent(c.bSilent);
        stage.master->setAnswerFromSecondSocket(c.bSecondSocket);
        if (c.bNobody) {
            NetAddress closed;
            {
                NetConnection gone(NetAddress(0u, 0));
                closed = NetAddress(0x7F000001u, gone.address.getPort());
            }
            stage.rig.global->config.masterServerAddress = closed;
        }
        const double start = stage.now();
        auto* screen = stage.addLoose(new WatchedNetManager(3, false, false));
        ASSERT_TRUE(stage.runUntil([&] { return screen->state == ContextNetManager::STATE_STOP; }, 12.0));
        EXPECT_NEAR(stage.now() - start, 9.0, 0.05);
        EXPECT_EQ(screen->states, (States{1, 8}));
        EXPECT_TRUE(linesInOrder(screen, {L"Registering...", L"Attempt 1: No response.", L"Attempt 2: No response.",
                                          L"Attempt 3: No response.", L"Try running the network wizard again.",
                                          L"Stop."}))
            << wideToUtf8(screen->consoleText());
        EXPECT_EQ(stage.master->countHeartbeats(), c.heartbeats);
        EXPECT_FALSE(screen->tryAgainButton->bHidden);
        EXPECT_FALSE(screen->tryAgainButton->bItemDisabled);
        EXPECT_EQ(screen->connection, nullptr);
    }
}

// An error reply is shown with its text as an argument, control characters
// removed, and stops.
TEST(NetManagerInternet, ErrorReplyStops) {
    NetManagerStage stage(true);
    stage.master->setErrorReply(L"Server\n busy %s");
    auto* screen = stage.addLoose(new WatchedNetManager(3, false, false));
    ASSERT_TRUE(stage.runUntil([&] { return screen->state == ContextNetManager::STATE_STOP; }, 2.0));
    EXPECT_EQ(screen->states, (States{1, 8}));
    EXPECT_TRUE(linesInOrder(screen, {L"Registering...", L"Received error: Server busy %s", L"Stop."}))
        << wideToUtf8(screen->consoleText());
}

// Nobody to play with: after 10 s the three lines and "Start anyway"; the
// bar is gone, the state stays 2 and the heartbeats go on; "Start anyway"
// hosts.
TEST(NetManagerInternet, NoMatchOffersStartAnyway) {
    NetManagerStage stage(true);
    stage.master->setInterval(2.0);
    auto* screen = stage.addLoose(new WatchedNetManager(3, false, false));
    ASSERT_TRUE(stage.runUntil([&] { return screen->state == ContextNetManager::STATE_WAITINGFORMATCH; }, 1.0));
    EXPECT_EQ(screen->heartbeatInterval, 2.0);
    const double waiting = stage.now();
    stage.frame();
    EXPECT_FALSE(screen->progressBar->bHidden);
    EXPECT_NEAR(screen->progressBar->fraction, (10.0 - 0.02) / 10.0, 0.01);
    ASSERT_TRUE(stage.runUntil([&] { return !screen->startAnywayButton->bHidden; }, 11.0));
    EXPECT_NEAR(stage.now() - waiting, 10.0, 0.05);
    EXPECT_TRUE(linesInOrder(screen, {L"Waiting for match...", L"No suitable games found.",
                                      L"You can either wait here for another player,",
                                      L"or start playing anyway and be joined later."}));
    EXPECT_FALSE(screen->startAnywayButton->bItemDisabled);
    // The heartbeats go on, one every interval.
    for (int beat = 0; beat < 2; ++beat) {
        const int heartbeats = stage.master->countHeartbeats();
        const double from = stage.now();
        ASSERT_TRUE(stage.runUntil([&] { return stage.master->countHeartbeats() > heartbeats; }, 2.5));
        if (beat > 0) {
            EXPECT_NEAR(stage.now() - from, 2.0, 0.05);
        }
        EXPECT_NEAR(screen->nextHeartbeatTime - stage.now(), 2.0, 0.03);
    }
    EXPECT_EQ(screen->state, ContextNetManager::STATE_WAITINGFORMATCH);
    EXPECT_TRUE(screen->progressBar->bHidden);

    screen->startAnywayButton->bClicked = true;
    ASSERT_TRUE(stage.runUntil([&] { return playing(screen); }, 5.0));
    EXPECT_EQ(screen->states, (States{1, 2, 5, 6, 7}));
    EXPECT_TRUE(screen->bHosting);
}

// A running host is told of a new peer during the game: it probes the peer
// and sends its next heartbeat 5 s later; the peer joins the game.
TEST(NetManagerInternet, InGameMatchBringsAPeerToTheRunningHost) {
    NetManagerStage stage(true);
    stage.master->setInterval(2.0);
    auto* host = stage.addLoose(new WatchedNetManager(3, false, true));
    ASSERT_TRUE(stage.runUntil([&] { return playing(host); }, 5.0));
    // The host's running heartbeat tells the master server it has room.
    stage.run(2.5);
    auto* guest = stage.addLoose(new WatchedNetManager(3, false, false));
    ASSERT_TRUE(stage.runUntil([&] { return stage.logHas("Got in-game packet"); }, 5.0));
    EXPECT_TRUE(stage.logHas("Sent probe to " + wideToUtf8(loopbackOf(guest).toString()) + "."));
    EXPECT_NEAR(host->nextHeartbeatTime - stage.now(), 5.0, 0.05);
    ASSERT_TRUE(stage.runUntil([&] { return playing(guest); }, 10.0)) << wideToUtf8(guest->consoleText());
    EXPECT_EQ(guest->states, (States{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(host->server->getNodeCount(), 2);
    stage.run(0.5);
    EXPECT_TRUE(RolePair::sameObjectMaps(*host->server, *guest->client));
}

// What reaches the screen from a game role: a match that echoes the ticket
// and makes this program host probes the peer; one that does not make it
// host only logs; other kinds, unusable addresses, short matches and replies
// without this screen's ticket change nothing.
TEST(NetManagerInternet, InGamePacketsFromTheMasterServer) {
    NetManagerStage stage(true);
    auto* screen = stage.addLoose(new WatchedNetManager(3, false, true));
    ASSERT_TRUE(stage.runUntil([&] { return playing(screen); }, 5.0));
    const uint32_t t = screen->ticket;
    const Bytes hosting = {0x03, 0x01, 0x01, 0x00, 0x00, 0x7F, 0x39, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBC};
    const Bytes joining = {0x03, 0x00, 0x01, 0x00, 0x00, 0x7F, 0x39, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBC};
    struct Case {
        const char* name;
        Bytes bytes;
        bool bProbe;
        const char* logged;
    };
    const Case cases[] = {
        {"match, hosting", answering(hosting, t), true, "Sent probe to 127.0.0.1:12345."},
        {"match, not hosting", answering(joining, t), false, "Duplicate packet?"},
        {"match, not hosting, bit byte only", answering({0x03, 0x00}, t), false,
         "WARNING: dropped an in-game master server datagram: a match reply that runs short."},
        {"match without its bit byte", {0x03}, false,
         "WARNING: dropped an in-game master server datagram: a match reply that runs short."},
        {"registered reply", answering({0x02, 0x00, 0x00, 0xF0, 0x41}, t), false, nullptr},
        {"error reply", answering({0x00, 0x01, 0xC4}, t), false, nullptr},
        {"match naming 0.0.0.0",
         answering({0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x39, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBC}, t), false,
         "WARNING: dropped an in-game master server datagram: a match with the unusable address 0.0.0.0:12345."},
        {"short match", {0x03, 0x01, 0x01, 0x00}, false,
         "WARNING: dropped an in-game master server datagram: a match reply that runs short."},
        {"match, hosting, without the ticket", hosting, false,
         "WARNING: dropped an in-game master server datagram: a reply without the echo of our ticket."},
        {"match, hosting, with another ticket", answering(hosting, t ^ 0x80000000u), false,
         "WARNING: dropped an in-game master server datagram: a reply that echoes another ticket."},
    };
    uint32_t row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double before = screen->nextHeartbeatTime = stage.now() + 100.0;
        Packet packet(PACKET_NETWORK, -1);
        packet.doBytes(const_cast<uint8_t*>(c.bytes.data()), static_cast<int32_t>(c.bytes.size()));
        packet.rewindToRead();
        // Each row from a source of its own: the log's share of one source
        // would otherwise hide the later rows' lines.
        packet.address = NetAddress(0x0A000001u + row++, 27900);
        const size_t logged = stage.logText().size();
        screen->onInGameMasterServerPacket(&packet);
        const std::string lines = stage.logText().substr(logged);
        EXPECT_NE(lines.find("Got in-game packet (t="), std::string::npos);
        if (c.logged) {
            EXPECT_NE(lines.find(c.logged), std::string::npos) << lines;
        }
        EXPECT_EQ(lines.find("Sent probe") != std::string::npos, c.bProbe);
        if (c.bProbe) {
            EXPECT_NEAR(screen->nextHeartbeatTime - stage.now(), 5.0, 1e-6);
        } else {
            EXPECT_EQ(screen->nextHeartbeatTime, before);
        }
        EXPECT_TRUE(playing(screen));
    }
}

// Before a game a reply counts only when it echoes the screen's ticket:
// forged ones from the master server's own address and port (without the
// echo, or with another ticket's) neither stop the registration, register,
// answer a challenge nor match (no probe, no join), and their lines stay
// within the source's share of the log; the same reply with the ticket then
// does what it says.
TEST(NetManagerInternet, RepliesWithoutTheTicketChangeNothingBeforeAGame) {
    enum Effect { STOPS, REGISTERS, ANSWERS, HOSTS, JOINS };
    struct Case {
        const char* name;
        bool bWaitingForMatch;
        // The reply without its ticket, given the peer a match names.
        Bytes (*reply)(const NetAddress& peer);
        Effect effect;
    };
    const Case cases[] = {
        {"an error while registering", false, [](const NetAddress&) { return Bytes{0x00, 0x04, 0xC8, 0xDF, 0xD9, 0xD3}; },
         STOPS},
        {"a registered reply", false, [](const NetAddress&) { return Bytes{0x02, 0x00, 0x00, 0xF0, 0x41}; }, REGISTERS},
        {"a challenge", false, [](const NetAddress&) { return Bytes{0x05, 0x11, 0x22, 0x33, 0x44}; }, ANSWERS},
        {"a match to host", true, [](const NetAddress& peer) { return matchNaming(true, peer); }, HOSTS},
        {"a match to join", true, [](const NetAddress& peer) { return matchNaming(false, peer); }, JOINS},
    };
    constexpr int kCopies = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetManagerStage stage;
        FakeMaster master;
        FakeMaster peer;
        const NetAddress peerAt(0x7F000001u, peer.socket.address.getPort());
        const Bytes reply = c.reply(peerAt);
        stage.rig.global->config.masterServerAddress = master.address();
        auto* screen = stage.addLoose(new WatchedNetManager(3, false, false));
        NetAddress from;
        ASSERT_FALSE(master.receive(stage, &from).empty());
        const uint32_t t = screen->ticket;
        if (c.bWaitingForMatch) {
            master.send(answering({0x02, 0x00, 0x00, 0xF0, 0x41}, t), from);
            ASSERT_TRUE(stage.runUntil([&] { return screen->state == ContextNetManager::STATE_WAITINGFORMATCH; }, 1.0));
        }
        const States states = screen->states;
        const std::wstring console = screen->consoleText();
        const size_t logged = stage.logText().size();

        // The forgeries, each many times: one datagram is read a frame.
        for (int i = 0; i < kCopies; ++i) {
            for (const Bytes& forged : {reply, answering(reply, t ^ 1u), answering(reply, t + 0x10000u)})
                master.send(forged, from);
            stage.run(0.1);
        }
        EXPECT_EQ(screen->states, states);
        EXPECT_EQ(screen->consoleText(), console);
        EXPECT_EQ(screen->server, nullptr);
        EXPECT_EQ(screen->client, nullptr);
        EXPECT_TRUE(master.receive(stage, nullptr, 5).empty()) << "a challenge answered";
        EXPECT_TRUE(peer.receive(stage, nullptr, 5).empty()) << "a probe sent";
        const std::string lines = stage.logText().substr(logged);
        size_t dropped = 0;
        for (size_t at = lines.find("dropped a master server datagram"); at != std::string::npos;
             at = lines.find("dropped a master server datagram", at + 1))
            ++dropped;
        EXPECT_EQ(dropped, 5u) << lines;
        EXPECT_NE(lines.find("WARNING: ... and "), std::string::npos) << lines;

        // With the ticket it counts.
        master.send(answering(reply, t), from);
        switch (c.effect) {
            case STOPS:
                ASSERT_TRUE(stage.runUntil([&] { return screen->state == ContextNetManager::STATE_STOP; }, 1.0));
                EXPECT_TRUE(screen->consoleHas(L"Received error: busy"));
                break;
            case REGISTERS:
                ASSERT_TRUE(
                    stage.runUntil([&] { return screen->state == ContextNetManager::STATE_WAITINGFORMATCH; }, 1.0));
                break;
            case ANSWERS: {
                const Bytes answer = master.receive(stage);
                ASSERT_GE(answer.size(), 4u);
                EXPECT_EQ(hexOf(Bytes(answer.end() - 4, answer.end())), "11223344");
                break;
            }
            case HOSTS:
            case JOINS:
                EXPECT_EQ(hexOf(peer.receive(stage)), "fbfcfdfe");
                EXPECT_EQ(screen->state, c.effect == HOSTS ? ContextNetManager::STATE_WAITINGFORREMOTE
                                                           : ContextNetManager::STATE_MATCHEDASGUEST);
                EXPECT_TRUE(screen->consoleHas(L"Matched with: " + peerAt.toString()));
                break;
        }
    }
}

// During a game the forgeries reach the host's server and the guest's
// client: 20,000 of them (errors and matches naming a third address, without
// the echo or with another ticket) send no probe, end nobody's game and
// write a few lines. A genuine match brings one probe, and however many
// name one address within a second, one probe goes there.
TEST(NetManagerInternet, ForgedRepliesDuringAGameChangeNothing) {
    NetManagerStage stage;
    FakeMaster master;
    FakeMaster target;
    FakeMaster other;
    const NetAddress targetAt(0x7F000001u, target.socket.address.getPort());
    const NetAddress otherAt(0x7F000001u, other.socket.address.getPort());
    stage.rig.global->config.masterServerAddress = master.address();
    const Bytes registered = {0x02, 0x00, 0x00, 0xF0, 0x41};
    // The next heartbeat from the screen's address, answered with the reply.
    auto answer = [&](ContextNetManager* screen, const Bytes& reply) {
        NetAddress from;
        for (int i = 0; i < 20; ++i) {
            if (master.receive(stage, &from).empty()) continue;
            if (from != loopbackOf(screen)) continue;
            master.send(answering(reply, screen->ticket), from);
            return true;
        }
        return false;
    };

    // A host that does not wait for a match, and a guest matched with it by hand.
    auto* host = stage.addLoose(new WatchedNetManager(3, false, true));
    ASSERT_TRUE(answer(host, registered));
    ASSERT_TRUE(stage.runUntil([&] { return playing(host); }, 5.0)) << wideToUtf8(host->consoleText());
    auto* guest = stage.addLoose(new WatchedNetManager(3, false, false));
    ASSERT_TRUE(answer(guest, registered));
    ASSERT_TRUE(stage.runUntil([&] { return guest->state == ContextNetManager::STATE_WAITINGFORMATCH; }, 1.0));
    master.send(answering(matchNaming(false, loopbackOf(host)), guest->ticket), loopbackOf(guest));
    ASSERT_TRUE(stage.runUntil([&] { return playing(guest) && host->server->getNodeCount() == 2; }, 10.0))
        << wideToUtf8(guest->consoleText());
    ASSERT_EQ(target.receive(stage, nullptr, 1), Bytes{});

    // The flood, to both, in batches a socket's buffer holds.
    const std::vector<Bytes> forgeries = {
        matchNaming(true, targetAt),
        answering(matchNaming(true, targetAt), host->ticket ^ guest->ticket ^ 0x5A5A5A5Au),
        {0x00, 0x04, 0xC8, 0xDF, 0xD9, 0xD3},
        answering({0x00, 0x04, 0xC8, 0xDF, 0xD9, 0xD3}, ~host->ticket),
    };
    const size_t logged = stage.logText().size();
    constexpr int kFlood = 20000;
    for (int sent = 0; sent < kFlood; sent += 100) {
        for (int i = 0; i < 100; i += 2) {
            const Bytes& forged = forgeries[static_cast<size_t>(sent + i) / 2 % forgeries.size()];
            master.send(forged, loopbackOf(host));
            master.send(forged, loopbackOf(guest));
        }
        stage.frame();
    }
    stage.run(1.5);
    EXPECT_TRUE(target.receive(stage, nullptr, 5).empty()) << "a probe sent";
    EXPECT_TRUE(playing(host));
    EXPECT_TRUE(playing(guest));
    EXPECT_EQ(host->client->exitReason, NetRole::EXIT_NONE);
    EXPECT_EQ(guest->client->exitReason, NetRole::EXIT_NONE);
    EXPECT_EQ(host->server->getNodeCount(), 2);
    const std::string lines = stage.logText().substr(logged);
    const auto lineCount = std::count(lines.begin(), lines.end(), '\n');
    EXPECT_LT(lineCount, 60) << lines.substr(0, 4000);

    // Genuine matches: three naming one address within a second bring one
    // probe; another address gets its own; a second later the first again.
    for (int i = 0; i < 3; ++i) master.send(answering(matchNaming(true, targetAt), host->ticket), loopbackOf(host));
    master.send(answering(matchNaming(true, otherAt), host->ticket), loopbackOf(host));
    EXPECT_EQ(hexOf(target.receive(stage)), "fbfcfdfe");
    EXPECT_EQ(hexOf(other.receive(stage)), "fbfcfdfe");
    stage.run(0.5);
    EXPECT_TRUE(target.receive(stage, nullptr, 5).empty()) << "a second probe within the second";
    stage.run(0.6);
    master.send(answering(matchNaming(true, targetAt), host->ticket), loopbackOf(host));
    EXPECT_EQ(hexOf(target.receive(stage)), "fbfcfdfe");
    EXPECT_TRUE(playing(host));
    EXPECT_TRUE(playing(guest));
}

// A full game sends no heartbeats; when a player leaves, the next one goes
// a second later and the others read "Inviting more players...".
TEST(NetManagerInternet, HeartbeatsPauseWhileFullAndResumeAfterALeave) {
    NetManagerStage stage(true);
    stage.master->setInterval(2.0);
    stage.rig.global->config.maxPlayers = 2;
    auto* host = stage.addLoose(new WatchedNetManager(3, false, true));
    ASSERT_TRUE(stage.runUntil([&] { return playing(host); }, 5.0));
    stage.run(2.5);
    auto* guest = stage.addLoose(new WatchedNetManager(3, false, false));
    ASSERT_TRUE(stage.runUntil([&] { return playing(guest); }, 15.0)) << wideToUtf8(guest->consoleText());
    ASSERT_EQ(host->server->getNodeCount(), 2);
    // Full: silence for longer than three intervals.
    stage.run(0.5);
    int heartbeats = stage.master->countHeartbeats();
    stage.run(7.0);
    EXPECT_EQ(stage.master->countHeartbeats(), heartbeats);

    // The guest leaves; the host hears it and hurries its heartbeat.
    stage.removeLoose(guest);
    ASSERT_TRUE(stage.runUntil([&] { return host->server->getNodeCount() == 1; }, 1.0));
    const double left = stage.now();
    heartbeats = stage.master->countHeartbeats();
    ASSERT_TRUE(stage.runUntil([&] { return stage.master->countHeartbeats() > heartbeats; }, 3.0));
    EXPECT_NEAR(stage.now() - left, 1.0, 0.05);
    ASSERT_TRUE(stage.runUntil([&] { return stage.logHas("> Inviting more players..."); }, 1.0));
}

// Cancel closes the screen; its reset makes the master server forget it.
TEST(NetManagerInternet, CancelUnregisters) {
    NetManagerStage stage(true);
    auto* covered = new CoveredScreen();
    stage.stack->push(covered);
    auto* screen = stage.push(new WatchedNetManager(3, false, false));
    ASSERT_TRUE(stage.runUntil([&] { return screen->state == ContextNetManager::STATE_WAITINGFORMATCH; }, 1.0));
    ASSERT_EQ(stage.master->listEntries().size(), 1u);
    EXPECT_TRUE(stage.rig.engine.bTickWhilePaused);
    screen->cancelButton->bClicked = true;
    stage.frame();
    stage.frame();
    EXPECT_EQ(stage.stack->getActive(), covered);
    EXPECT_EQ(stage.master->countResets(), 1);
    EXPECT_TRUE(stage.master->listEntries().empty());
}

// A port taken by another program: a console line naming it and Stop; Try
// again tries again.
TEST(NetManagerInternet, BusyPortStops) {
    NetManagerStage stage(true);
    auto taken = std::make_unique<NetConnection>(NetAddress(0u, 0));
    ASSERT_TRUE(taken->isOpen());
    const uint16_t port = taken->address.getPort();
    stage.rig.global->config.forcedServerPort = port;
    auto* screen = stage.addLoose(new WatchedNetManager(3, false, false));
    EXPECT_EQ(screen->states, (States{8}));
    const std::wstring line = formatString(L"Could not open UDP port %d: ", static_cast<int>(port));
    ASSERT_FALSE(screen->console->lines.empty());
    EXPECT_EQ(screen->console->lines.front().rfind(line, 0), 0u) << wideToUtf8(screen->consoleText());
    EXPECT_TRUE(linesInOrder(screen, {screen->console->lines.front(), L"Stop."}));
    EXPECT_FALSE(screen->tryAgainButton->bHidden);
    EXPECT_EQ(stage.master->countHeartbeats(), 0);
    screen->tryAgainButton->bClicked = true;
    stage.frame();
    EXPECT_EQ(screen->states, (States{8, 8}));
    // Free again: the next try registers.
    taken.reset();
    screen->tryAgainButton->bClicked = true;
    stage.frame();
    EXPECT_EQ(screen->states, (States{8, 8, 1}));
    EXPECT_EQ(screen->connection->address.getPort(), port);
}
