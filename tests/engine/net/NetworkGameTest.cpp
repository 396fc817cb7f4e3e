// A server and a client role that talk through real connections: the
// emulated localhost (with loss and reordering injected into its queue) and
// UDP between two processes.
#include <gtest/gtest.h>

#include <chrono>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/net/EmulatedPacket.h"
#include "engine/net/NetConnection.h"
#include "engine/net/Node.h"
#include "engine/net/ReceivedPacket.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "platform/NetAddress.h"
#include "platform/WideText.h"
#include "support/NetworkRig.h"
#include "support/ProbeObject.h"
#include "support/RolePair.h"
#include "support/StubWave.h"

namespace {

// A server and a client role on connections of the rig's network service.
struct Game : LocalGameRoles {
    NetworkRig& net;
    double time = 0;

    Game(NetworkRig& net_, const NetAddress& local) : LocalGameRoles(local, kGameType), net(net_) {}

    // `between` runs after each role's tick, on what it sent.
    template <class Fn>
    void frame(Fn between) {
        net.advance(kFrame);
        time += kFrame;
        server->tick(time, kFrame);
        between();
        client->tick(time, kFrame);
        between();
    }
    void frame() {
        frame([] {});
    }
    ProbeObject* spawn(int32_t value) {
        ProbeObject* probe = new ProbeObject();
        probe->value = value;
        RolePair::as(server.get(), [&] {
            server->registerObject(probe, 0);
            server->root->addChild(probe);
            server->sendCopyObject(probe);
        });
        return probe;
    }
    void change(ProbeObject* probe, int32_t value) {
        probe->value = value;
        RolePair::as(server.get(), [&] { server->sendCopyObject(probe); });
    }
    ProbeObject* twin(const ProbeObject* probe) const {
        return dynamic_cast<ProbeObject*>(client->lookupObject(probe->objectUID));
    }
};

// Drops about `lossPercent` of the queued datagrams and holds about as many
// back until the next call, behind the datagrams queued meanwhile.
struct Disturbance {
    std::vector<BasicLink*> held;
    uint32_t state = 12345;

    void apply(OqaNetwork& network, int lossPercent) {
        std::vector<BasicLink*> queued;
        for (BasicLink* l = network.emulatedQueue.firstChild; l; l = l->next) queued.push_back(l);
        for (BasicLink* l : held) network.emulatedQueue.appendChild(l);
        held.clear();
        for (BasicLink* l : queued) {
            state = state * 1103515245u + 12345u;
            const int roll = static_cast<int>((state >> 16) % 100);
            if (roll < lossPercent) {
                delete l;
            } else if (roll < 2 * lossPercent) {
                network.emulatedQueue.unlinkChild(l);
                held.push_back(l);
            }
        }
    }
    ~Disturbance() {
        for (BasicLink* l : held) delete l;
    }
};

// The connection's totals with the current second.
int32_t counted(NetConnection& connection, int32_t NetStatistics::*counter) {
    return connection.statisticsTotals.*counter + connection.getStatistics()->*counter;
}

// Plays a game of `frames` frames with the loss given, then a few clean
// ones; the client must have followed every change in order.
void playLocalGame(int lossPercent, int frames) {
    // The game flow reaches its first wave within these frames.
    StubWave::Table waves(2);
    NetworkRig net;
    Game game(net, NetAddress(L"localhost", 0));
    // A world before the client joins, and a counter changed every frame.
    std::vector<ProbeObject*> probes;
    // Large enough for an initial state of several fragments.
    for (int32_t i = 0; i < 300; ++i) probes.push_back(game.spawn(i));
    ProbeObject* counter = game.spawn(0);
    Disturbance disturbance;
    int32_t lastSeen = -1;
    bool bJoined = false;
    for (int f = 1; f <= frames + 200; ++f) {
        if (f <= frames) {
            game.change(counter, f);
            if (f % 10 == 0) probes.push_back(game.spawn(1000 + f));
            if (f % 7 == 0) game.change(probes[static_cast<size_t>(f) % probes.size()], -f);
        }
        game.frame([&] {
            if (f <= frames) disturbance.apply(*net.network, lossPercent);
        });
        // Changes arrive whole and in order: the counter never goes back.
        if (ProbeObject* seen = game.twin(counter)) {
            EXPECT_GE(seen->value, lastSeen) << "frame " << f;
            lastSeen = seen->value;
            bJoined = true;
        }
        ASSERT_EQ(game.client->exitReason, NetRole::EXIT_NONE) << "frame " << f;
        ASSERT_EQ(game.server->getNodeCount(), bJoined ? 1 : game.server->getNodeCount());
    }
    ASSERT_TRUE(bJoined);
    EXPECT_FALSE(game.client->bFirstPacket);
    EXPECT_TRUE(RolePair::sameObjectMaps(*game.server, *game.client));
    for (ProbeObject* probe : probes) {
        ProbeObject* twin = game.twin(probe);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->value, probe->value);
    }
    EXPECT_EQ(game.twin(counter)->value, frames);
    // Every object of the initial state ran its late step once.
    EXPECT_EQ(game.twin(probes[0])->postReplicateLateCount, 1);
    EXPECT_TRUE(net.logHas("onConnect(): Sending initial client state: "));
    if (lossPercent > 0) {
        // Both ways: requests answered by resends, fragments out of order.
        for (NetRole* role : {static_cast<NetRole*>(game.server.get()), static_cast<NetRole*>(game.client.get())}) {
            EXPECT_GT(counted(*role->connection, &NetStatistics::resends), 0);
            EXPECT_GT(counted(*role->connection, &NetStatistics::outOfOrder), 0);
        }
    }
}

}  // namespace

TEST(NetworkGame, LocalGameOverTheEmulatedLocalhost) { playLocalGame(0, 300); }

TEST(NetworkGame, LossAndReorderingAreMadeGood) { playLocalGame(5, 400); }

// A datagram's context is made once, as it enters: a payload the datagram
// completes is executed with it. Over two seconds of a joined game whose
// server changes an object every frame (one datagram a frame, its network
// tick), the client takes forty changes with forty contexts.
TEST(NetworkGame, ADatagramAndThePayloadItCompletesShareOneContext) {
    StubWave::Table waves(2);
    NetworkRig net;
    Game game(net, NetAddress(L"localhost", 0));
    ProbeObject* counter = game.spawn(0);
    for (int f = 0; f < 40 && !game.twin(counter); ++f) game.frame();
    ASSERT_NE(game.twin(counter), nullptr);
    uint64_t contexts = 0;
    int changes = 0;
    for (int f = 1; f <= 40; ++f) {
        game.change(counter, f);
        net.advance(kFrame);
        game.time += kFrame;
        game.server->tick(game.time, kFrame);
        const uint64_t contextsBefore = ReceivedPacket::getContextsMade();
        const int32_t seenBefore = game.twin(counter)->value;
        game.client->tick(game.time, kFrame);
        contexts += ReceivedPacket::getContextsMade() - contextsBefore;
        if (game.twin(counter)->value == f && seenBefore != f) ++changes;
    }
    EXPECT_EQ(changes, 40);
    EXPECT_EQ(contexts, 40u);
    EXPECT_EQ(game.client->exitReason, NetRole::EXIT_NONE);
}

// The client leaves: the server hears it at once; the server goes away:
// the client ends its game with EXIT_DISCONNECTED.
TEST(NetworkGame, LeavingIsHeardOnTheOtherSide) {
    NetworkRig net;
    Game game(net, NetAddress(L"localhost", 0));
    for (int f = 0; f < 20; ++f) game.frame();
    ASSERT_EQ(game.server->getNodeCount(), 1);
    ASSERT_EQ(game.client->getNodeCount(), 1);
    game.server.reset();
    game.client->tick(game.time + kFrame, kFrame);
    net.advance(kFrame);
    game.client->tick(game.time + 2 * kFrame, kFrame);
    EXPECT_EQ(game.client->exitReason, NetRole::EXIT_DISCONNECTED);
}

// A second client of a server full of players is refused and shows why.
// On a real socket the REFUSE echoes the nonce of the CONNECT it answers,
// and counts for that.
TEST(NetworkGame, RefusedClientShowsTheReason) {
    for (const bool bRealSocket : {false, true}) {
        SCOPED_TRACE(bRealSocket ? "UDP at 127.0.0.1" : "emulated localhost");
        NetworkRig net(!bRealSocket);
        const NetAddress local = bRealSocket ? NetAddress(L"127.0.0.1", 0) : NetAddress(L"localhost", 0);
        Game game(net, local);
        game.server->maxNodes = 1;
        // The first client plays: its seat does not give way.
        for (int f = 0; f < 100 && !(game.server->getNodeCount() == 1 &&
                                     game.server->hasPlayer(static_cast<Node*>(game.server->nodes.firstChild)));
             ++f)
            game.frame([&] { sendControls(game.client.get()); });
        ASSERT_TRUE(game.server->hasPlayer(static_cast<Node*>(game.server->nodes.firstChild)));
        GameClient second(L"QV5demo", L"Late", kGameType, nullptr, 5.05);
        second.connection = new NetConnection(local);
        second.bOwnsConnection = true;
        second.start(game.server->connection->address);
        THEROLE = nullptr;
        for (int f = 0; f < 5; ++f) {
            game.frame();
            second.tick(game.time, kFrame);
        }
        EXPECT_EQ(game.server->getNodeCount(), 1);
        EXPECT_EQ(second.getNodeCount(), 0);
        EXPECT_EQ(second.connection->bEmulated, !bRealSocket);
        EXPECT_EQ(second.failureText, L"CLIENT failure: Server is full.");
        EXPECT_TRUE(net.logHas("onConnectionFailed(): CLIENT failure: Server is full."));
        EXPECT_TRUE(game.client->failureText.empty());
    }
}

// A LAN client aimed at the broadcast address takes the first ACCEPT from
// anyone on the searched port; that sender is its server from then on. Once
// accepted it takes a REFUSE from no one, its server included.
TEST(NetworkGame, BroadcastClientAdoptsTheFirstServerThatAccepts) {
    NetworkRig net;
    GameClient client(L"QV5demo", L"Guest", kGameType, nullptr, 5.05);
    RolePair::attachConnection(&client);
    client.start(NetAddress(0xFFFFFFFFu, 23016));
    THEROLE = nullptr;
    // The LAN host listens on the searched port; the stranger next to it.
    net.network->nextEmulatedPort = 23016;
    NetConnection lanServer(NetAddress(L"localhost", 0));
    NetConnection stranger(NetAddress(L"localhost", 0));
    ASSERT_EQ(lanServer.address.getPort(), 23016);
    auto send = [&](NetConnection& from, uint32_t type, const std::wstring& text) {
        Packet p(PACKET_NETWORK, 64);
        uint8_t head[8] = {0xFB, 0xFC, 0xFD, 0xFE, static_cast<uint8_t>(type), 0, 0, 0};
        p.doBytes(head, 8);
        std::wstring t = text;
        p.doUString(&t);
        if (type == 1) {
            double version = 5.05;
            p.doDoubleAsFloat(&version);
            uint8_t uids[8] = {1, 2, 3, 4, 5, 6, 7, 8};
            p.doBytes(uids, 8);
        }
        from.sendRaw(&p, client.connection->address);
    };
    // An answer from another port is no answer to the search.
    send(stranger, 1, L"QV5demo");
    client.service();
    EXPECT_EQ(client.getNodeCount(), 0);
    EXPECT_EQ(client.serverAddress, NetAddress(0xFFFFFFFFu, 23016));
    send(lanServer, 1, L"QV5demo");
    client.service();
    ASSERT_EQ(client.getNodeCount(), 1);
    EXPECT_EQ(client.serverAddress, lanServer.address);
    EXPECT_EQ(client.hostUID, 0x08070605u);
    send(stranger, 2, L"go away");
    client.service();
    send(lanServer, 2, L"Server is full.");
    client.service();
    EXPECT_TRUE(client.failureText.empty());
    EXPECT_EQ(client.getNodeCount(), 1);
    for (const NetConnection* from : {&stranger, &lanServer})
        EXPECT_TRUE(net.logHas("WARNING: ignored a REFUSE from " + wideToUtf8(from->address.toString()) +
                               ": the server has accepted us."));
}

// A real UDP server in this process and a real UDP client in a child
// process, on 127.0.0.1.
// Time as it passes, so that a process held back by a busy machine is not
// timed out by a peer whose clock ran on without it.
struct RealClock {
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    double time = 0;
    double step() {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        time += seconds;
        return seconds;
    }
};

TEST(NetworkGame, UdpServerAndClientInTwoProcesses) {
    int portPipe[2];
    ASSERT_EQ(pipe(portPipe), 0);
    fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(portPipe[1]);
        int status = 1;
        {
            uint16_t port = 0;
            pollfd waiting{portPipe[0], POLLIN, 0};
            if (poll(&waiting, 1, 20000) == 1 && read(portPipe[0], &port, sizeof port) == sizeof port) {
                NetworkRig net(false);
                auto client = std::make_unique<GameClient>(L"QV5demo", L"Guest", kGameType, nullptr, 5.05);
                client->connection = new NetConnection(NetAddress(L"127.0.0.1", 0));
                client->bOwnsConnection = true;
                client->start(NetAddress(0x7F000001u, port));
                THEROLE = nullptr;
                RealClock clock;
                // The server's world: five probes valued 1 to 5.
                while (status != 0 && clock.time < 30.0) {
                    const double step = clock.step();
                    net.advance(step);
                    client->tick(clock.time, step);
                    int found = 0;
                    for (const auto& [uid, object] : client->objectMap)
                        if (auto* probe = dynamic_cast<ProbeObject*>(object))
                            if (probe->value >= 1 && probe->value <= 5) ++found;
                    if (found == 5 && !client->bFirstPacket) status = 0;
                    usleep(2000);
                }
                // Leaving sends DISCONNECT.
                client.reset();
                THEROLE = nullptr;
            }
        }
        _exit(status);
    }
    close(portPipe[0]);

    NetworkRig net(false);
    auto server = std::make_unique<GameServer>(L"QV5demo", L"Host", kGameType, 4, nullptr, 5.05);
    server->connection = new NetConnection(NetAddress(L"127.0.0.1", 0));
    server->bOwnsConnection = true;
    ASSERT_TRUE(server->connection->isOpen());
    server->start();
    for (int32_t v = 1; v <= 5; ++v) {
        ProbeObject* probe = new ProbeObject();
        probe->value = v;
        RolePair::as(server.get(), [&] {
            server->registerObject(probe, 0);
            server->root->addChild(probe);
        });
    }
    THEROLE = nullptr;
    const uint16_t port = server->connection->address.getPort();
    ASSERT_EQ(write(portPipe[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    close(portPipe[1]);

    int status = -1;
    RealClock clock;
    while (clock.time < 40.0) {
        const double step = clock.step();
        net.advance(step);
        server->tick(clock.time, step);
        if (status == -1 && waitpid(child, &status, WNOHANG) == 0) status = -1;
        // After the child left, until its DISCONNECT has been taken in.
        if (status != -1 && server->getNodeCount() == 0) break;
        usleep(2000);
    }
    if (status == -1) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The client may come and go within one slow tick of the server (its
    // state is sent from within the service loop): the log tells.
    EXPECT_TRUE(net.logHas("Player 'Guest' joined.")) << net.logText();
    EXPECT_EQ(server->getNodeCount(), 0);
    EXPECT_TRUE(net.logHas("SERVER: New DISCONNECT notify from 127.0.0.1:"));
    server.reset();
    THEROLE = nullptr;
}
