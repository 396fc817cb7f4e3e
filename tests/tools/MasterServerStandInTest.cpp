#include "masterserver/MasterServerStandIn.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "support/HexText.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Heartbeat flag bits.
constexpr uint8_t kBeatRunning = 0x01;
constexpr uint8_t kBeatReply = 0x02;
constexpr uint8_t kBeatDoNotMatch = 0x04;
constexpr uint8_t kBeatFriends = 0x08;

const Bytes kGoldenHeartbeat = {0xFB, 0xFC, 0xFD, 0xFE, 0x01, 0x78, 0x56, 0x34, 0x12, 0x0A, 0x00, 0x07,
                                0xFB, 0xFC, 0x9F, 0xCE, 0xCF, 0xC7, 0xC5, 0x9A, 0x99, 0xA1, 0x40, 0x00,
                                0x00, 0x00, 0x00, 0x00, 0xBC, 0x02, 0x00, 0x04, 0x03, 0xCB, 0xC8, 0xC9};
// The ticket of the heartbeats unless a test gives another, and its echo,
// which ends every reply.
constexpr uint32_t kTicket = 0x12345678;
Bytes echoing(Bytes reply, uint32_t ticket = kTicket) {
    for (int i = 0; i < 4; ++i) reply.push_back(static_cast<uint8_t>(ticket >> (8 * i)));
    return reply;
}
const Bytes kRegistered30 = echoing({0x02, 0x00, 0x00, 0xF0, 0x41});
const Bytes kReset = {0xFB, 0xFC, 0xFD, 0xFE, 0x04};
const Bytes kLocationSouth = {0x00, 0x00, 0x00, 0x00, 0x00, 0xBC};  // (0, 0, -1)
const Bytes kLocationEast = {0x00, 0x3C, 0x00, 0x00, 0x00, 0x00};   // (1, 0, 0)

// A heartbeat's fields; the defaults are the program's own values.
struct Beat {
    uint32_t ticket = kTicket;
    uint8_t bits = kBeatReply;
    std::string keyword;
    int32_t players = 0;
    int32_t maxPlayers = 4;
    Bytes version{0x9A, 0x99, 0xA1, 0x40};  // 5.05
    Bytes location = kLocationSouth;
    std::string product = "QV5demo";
};

void appendMaskedText(Bytes* out, const std::string& text) {
    out->push_back(static_cast<uint8_t>(text.size()));  // short texts only
    for (char c : text) out->push_back(static_cast<uint8_t>(c ^ 0xAA));
}

// A signed integer as the engine writes it: 6 bits, the sign and a "more"
// bit first, then 7 bits and a "more" bit a byte.
void appendSignedInt(Bytes* out, int32_t value) {
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    uint8_t first = static_cast<uint8_t>((magnitude & 0x3F) | (value < 0 ? 0x40 : 0));
    magnitude >>= 6;
    out->push_back(static_cast<uint8_t>(first | (magnitude ? 0x80 : 0)));
    while (magnitude) {
        const uint8_t group = static_cast<uint8_t>(magnitude & 0x7F);
        magnitude >>= 7;
        out->push_back(static_cast<uint8_t>(group | (magnitude ? 0x80 : 0)));
    }
}

Bytes heartbeatBytes(const Beat& beat) {
    Bytes out = {0xFB, 0xFC, 0xFD, 0xFE, 0x01};
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(beat.ticket >> (8 * i)));
    out.push_back(beat.bits);
    out.push_back(0x00);  // language
    appendMaskedText(&out, beat.product);
    out.insert(out.end(), beat.version.begin(), beat.version.end());
    out.insert(out.end(), beat.location.begin(), beat.location.end());
    out.push_back(0x02);  // search range
    appendSignedInt(&out, beat.players);
    appendSignedInt(&out, beat.maxPlayers);
    appendMaskedText(&out, beat.keyword);
    return out;
}

// A player's UDP socket on 127.0.0.1, or another loopback address.
class StandInPeer {
public:
    explicit StandInPeer(uint32_t ip_ = INADDR_LOOPBACK) : ip(ip_) {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(ip);
        socklen_t size = sizeof local;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) == 0)
            port = ntohs(local.sin_port);
    }
    ~StandInPeer() {
        if (fd >= 0) ::close(fd);
    }
    StandInPeer(const StandInPeer&) = delete;
    StandInPeer& operator=(const StandInPeer&) = delete;

    // Without the port, as the log limiter names a source.
    std::string ipText() const { return text().substr(0, text().rfind(':')); }
    std::string text() const {
        return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xFF) + "." +
               std::to_string((ip >> 8) & 0xFF) + "." + std::to_string(ip & 0xFF) + ":" + std::to_string(port);
    }
    // The address field of a match reply naming this peer.
    Bytes addressBytes() const {
        return {static_cast<uint8_t>(ip), static_cast<uint8_t>(ip >> 8),          static_cast<uint8_t>(ip >> 16),
                static_cast<uint8_t>(ip >> 24), static_cast<uint8_t>(port & 0xFF), static_cast<uint8_t>(port >> 8)};
    }

    void send(uint16_t toPort, const Bytes& bytes) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(toPort);
        ASSERT_EQ(sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
                  static_cast<ssize_t>(bytes.size()));
    }

    // The next datagram within the wait, or nothing.
    std::optional<Bytes> receive(int waitMs = 2000, uint16_t* sourcePort = nullptr) const {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, waitMs) != 1) return std::nullopt;
        Bytes bytes(70000);
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t got = recvfrom(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (got < 0) return std::nullopt;
        bytes.resize(static_cast<size_t>(got));
        if (sourcePort) *sourcePort = ntohs(from.sin_port);
        return bytes;
    }

    // Replies are sent while the stand-in polls; a short wait finds any.
    void expectNothing() const {
        const std::optional<Bytes> stray = receive(30);
        EXPECT_FALSE(stray) << "unexpected datagram " << hexOf(*stray);
    }

    void expectReply(const Bytes& expected) const {
        const std::optional<Bytes> got = receive();
        ASSERT_TRUE(got) << "no reply, expected " << hexOf(expected);
        EXPECT_EQ(hexOf(*got), hexOf(expected));
    }

    uint32_t ip;
    int fd = -1;
    uint16_t port = 0;
};

// The match reply a peer expects: bHosting, then the other side's address
// and location, then the echo of the peer's own ticket.
Bytes matchReply(bool bHosting, const StandInPeer& other, const Bytes& otherLocation, uint32_t ticket = kTicket) {
    Bytes out = {0x03, static_cast<uint8_t>(bHosting ? 0x01 : 0x00)};
    const Bytes address = other.addressBytes();
    out.insert(out.end(), address.begin(), address.end());
    out.insert(out.end(), otherLocation.begin(), otherLocation.end());
    return echoing(out, ticket);
}

int standInTotal(const MasterServerStandIn& server) {
    return server.countHeartbeats() + server.countResets() + server.countDropped();
}

// Sends and polls the stand-in until it has read the datagram.
void deliverTo(MasterServerStandIn& server, double now, const StandInPeer& peer, const Bytes& bytes) {
    const int before = standInTotal(server);
    peer.send(server.getPort(), bytes);
    for (int i = 0; i < 400 && standInTotal(server) == before; ++i) {
        server.poll(now);
        if (standInTotal(server) == before) usleep(5000);
    }
    ASSERT_NE(standInTotal(server), before) << "the stand-in never read " << hexOf(bytes);
}

class MasterServerStandInTest : public testing::Test {
protected:
    Oqa engine{Oqa::BareTag{}};
    MasterServerStandIn server;
    double now = 0;

    // The registry and matching tests register with the first heartbeat, as
    // without a challenge; the challenge has tests of its own.
    void SetUp() override {
        ASSERT_TRUE(server.isOpen());
        server.setChallenge(false);
    }
    void deliver(const StandInPeer& peer, const Bytes& bytes) { deliverTo(server, now, peer, bytes); }
};

// The challenge the stand-in sends for the cookie: kind 5, four raw bytes,
// and the echo of the ticket.
Bytes challengeBytes(uint32_t cookie, uint32_t ticket = kTicket) {
    return echoing({0x05, static_cast<uint8_t>(cookie), static_cast<uint8_t>(cookie >> 8),
                    static_cast<uint8_t>(cookie >> 16), static_cast<uint8_t>(cookie >> 24)},
                   ticket);
}

// The heartbeat with a cookie after its keyword.
Bytes withCookie(Bytes heartbeat, uint32_t cookie) {
    for (int i = 0; i < 4; ++i) heartbeat.push_back(static_cast<uint8_t>(cookie >> (8 * i)));
    return heartbeat;
}

NetAddress addressOf(const StandInPeer& peer) { return NetAddress(peer.ip, peer.port); }

class MasterServerChallengeTest : public MasterServerStandInTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isOpen());
        server.setChallenge(true);
    }
    // The peer's heartbeat, the challenge, the answer: registered.
    void registerPeer(const StandInPeer& peer, const Bytes& heartbeat) {
        deliver(peer, heartbeat);
        const uint32_t cookie = server.cookieFor(addressOf(peer), now);
        peer.expectReply(challengeBytes(cookie));
        deliver(peer, withCookie(heartbeat, cookie));
    }
};

TEST_F(MasterServerStandInTest, RegistersTheProgramsHeartbeatAndAnswersWithTheInterval) {
    // The fixture's encoder writes exactly the program's heartbeat.
    Beat golden;
    golden.bits = kBeatReply | kBeatFriends;
    golden.keyword = "abc";
    ASSERT_EQ(hexOf(heartbeatBytes(golden)), hexOf(kGoldenHeartbeat));

    StandInPeer peer;
    EXPECT_NE(server.getPort(), 0);
    deliver(peer, kGoldenHeartbeat);
    peer.expectReply(kRegistered30);
    peer.expectNothing();
    EXPECT_EQ(server.listEntries(), std::vector<std::string>{peer.text()});
    EXPECT_EQ(server.countHeartbeats(), 1);
    EXPECT_EQ(server.countDropped(), 0);

    // A heartbeat that asks nothing refreshes the entry without an answer.
    Beat quiet = golden;
    quiet.bits = kBeatFriends;
    deliver(peer, heartbeatBytes(quiet));
    peer.expectNothing();
    EXPECT_EQ(server.listEntries(), std::vector<std::string>{peer.text()});
    EXPECT_EQ(server.countHeartbeats(), 2);
}

TEST_F(MasterServerStandInTest, SendsWhateverIntervalItIsGiven) {
    struct Case {
        double seconds;
        Bytes reply;
    };
    const Case cases[] = {
        {30.0, {0x02, 0x00, 0x00, 0xF0, 0x41}},
        {0.0, {0x02, 0x00, 0x00, 0x00, 0x00}},
        {-1.0, {0x02, 0x00, 0x00, 0x80, 0xBF}},
        {std::numeric_limits<double>::quiet_NaN(), {0x02, 0x00, 0x00, 0xC0, 0x7F}},
        {1e9, {0x02, 0x28, 0x6B, 0x6E, 0x4E}},
        {2.5, {0x02, 0x00, 0x00, 0x20, 0x40}},
    };
    StandInPeer peer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        server.setInterval(c.seconds);
        deliver(peer, kGoldenHeartbeat);
        peer.expectReply(echoing(c.reply));
    }
}

TEST_F(MasterServerStandInTest, MatchesPeersOfTheSameGame) {
    Beat waiting;
    Beat friends;
    friends.bits = kBeatReply | kBeatFriends;
    friends.keyword = "abc";
    Beat otherKeyword = friends;
    otherKeyword.keyword = "abd";
    Beat anybodyWithKeyword = waiting;
    anybodyWithKeyword.keyword = "xyz";
    Beat newerVersion = waiting;
    newerVersion.version = {0x85, 0xEB, 0xA1, 0x40};  // 5.06
    Beat otherProduct = waiting;
    otherProduct.product = "QV5full";
    Beat doNotMatch = waiting;
    doNotMatch.bits = kBeatReply | kBeatDoNotMatch;
    Beat host;
    host.bits = kBeatRunning;
    host.players = 1;
    Beat fullHost = host;
    fullHost.players = 4;
    Beat friendsHost = host;
    friendsHost.bits = kBeatRunning | kBeatFriends;
    friendsHost.keyword = "abc";
    Beat newerHost = host;
    newerHost.version = newerVersion.version;

    struct Case {
        const char* name;
        Beat first;   // registers first
        Beat second;  // from another peer, at the east of the globe
        bool bMatched;
    };
    const Case cases[] = {
        {"two waiting peers", waiting, waiting, true},
        {"friends with one keyword", friends, friends, true},
        {"friends with two keywords", friends, otherKeyword, false},
        {"a game with anybody ignores the keyword", waiting, anybodyWithKeyword, true},
        {"a friends game and a game with anybody", friends, waiting, false},
        {"another version", waiting, newerVersion, false},
        {"another product", waiting, otherProduct, false},
        {"the first does not want a match", doNotMatch, waiting, false},
        {"the second does not want a match", waiting, doNotMatch, false},
        {"a running host with room", host, waiting, true},
        {"a full host", fullHost, waiting, false},
        {"a host of a friends game", friendsHost, friends, true},
        {"a host of a friends game, another keyword", friendsHost, otherKeyword, false},
        {"a host of another version", newerHost, waiting, false},
        {"two hosts", host, host, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterServerStandIn rowServer;
        rowServer.setChallenge(false);
        StandInPeer first;
        StandInPeer second;
        Beat secondBeat = c.second;
        secondBeat.location = kLocationEast;
        deliverTo(rowServer, 0, first, heartbeatBytes(c.first));
        if (c.first.bits & kBeatReply) first.expectReply(kRegistered30);
        first.expectNothing();
        deliverTo(rowServer, 1, second, heartbeatBytes(secondBeat));
        if (secondBeat.bits & kBeatReply) second.expectReply(kRegistered30);
        if (c.bMatched) {
            // The one that came first hosts, running or not.
            first.expectReply(matchReply(true, second, kLocationEast));
            second.expectReply(matchReply(false, first, kLocationSouth));
        }
        first.expectNothing();
        second.expectNothing();
        EXPECT_EQ(rowServer.listEntries(), (std::vector<std::string>{first.text(), second.text()}));
    }
}

TEST_F(MasterServerStandInTest, MatchedPeersLeaveTheWaitingPool) {
    StandInPeer a, b, c, d;
    Beat beat;
    for (StandInPeer* peer : {&a, &b, &c}) {
        deliver(*peer, heartbeatBytes(beat));
        peer->expectReply(kRegistered30);
    }
    a.expectReply(matchReply(true, b, kLocationSouth));
    b.expectReply(matchReply(false, a, kLocationSouth));
    c.expectNothing();

    // Heartbeats of the matched pair with their ticket match nobody again.
    deliver(a, heartbeatBytes(beat));
    a.expectReply(kRegistered30);
    a.expectNothing();
    c.expectNothing();

    // A new ticket is a new registration, which queues behind c.
    Beat renewed = beat;
    renewed.ticket = 0x0BADF00D;
    deliver(b, heartbeatBytes(renewed));
    b.expectReply(echoing({0x02, 0x00, 0x00, 0xF0, 0x41}, renewed.ticket));
    c.expectReply(matchReply(true, b, kLocationSouth));
    b.expectReply(matchReply(false, c, kLocationSouth, renewed.ticket));
    EXPECT_EQ(server.listEntries(), (std::vector<std::string>{a.text(), c.text(), b.text()}));

    deliver(d, heartbeatBytes(beat));
    d.expectReply(kRegistered30);
    d.expectNothing();
}

TEST_F(MasterServerStandInTest, FillsRunningHostsFirstThenPairsTheOldestWaitingPeers) {
    // Registered while silent, so that nobody is matched yet.
    server.setSilent(true);
    StandInPeer w1, w2, w3, host, w4;
    Beat waiting;
    Beat running;
    running.bits = kBeatRunning;
    running.players = 2;
    running.location = kLocationEast;
    for (StandInPeer* peer : {&w1, &w2, &w3}) deliver(*peer, heartbeatBytes(waiting));
    deliver(host, heartbeatBytes(running));
    for (StandInPeer* peer : {&w1, &w2, &w3, &host}) peer->expectNothing();

    server.setSilent(false);
    deliver(w4, heartbeatBytes(waiting));
    w4.expectReply(kRegistered30);
    // Two seats: w1 and w2 join the host; w3, older than w4, hosts w4.
    host.expectReply(matchReply(true, w1, kLocationSouth));
    host.expectReply(matchReply(true, w2, kLocationSouth));
    w1.expectReply(matchReply(false, host, kLocationEast));
    w2.expectReply(matchReply(false, host, kLocationEast));
    w3.expectReply(matchReply(true, w4, kLocationSouth));
    w4.expectReply(matchReply(false, w3, kLocationSouth));
    for (StandInPeer* peer : {&w1, &w2, &w3, &host, &w4}) peer->expectNothing();

    // The host's count comes back from its heartbeats: 4 of 4 takes nobody,
    // a leave frees a seat for the next waiting peer.
    StandInPeer w5;
    running.players = 4;
    deliver(host, heartbeatBytes(running));
    deliver(w5, heartbeatBytes(waiting));
    w5.expectReply(kRegistered30);
    w5.expectNothing();
    running.players = 3;
    deliver(host, heartbeatBytes(running));
    host.expectReply(matchReply(true, w5, kLocationSouth));
    w5.expectReply(matchReply(false, host, kLocationEast));
}

// A matched player holds a seat of its host until a heartbeat of the host
// shows it (the count went up); one that no heartbeat shows 15 s after its
// match frees the seat and counts against the host, and so does one shown
// and gone again within 30 s; after three such matches in a row the host
// gets nobody more until it admits one (a player that stays 30 s). A
// heartbeat that claims more seats than the game's four registers nothing.
TEST_F(MasterServerStandInTest, HoldsSeatsUntilTheHostShowsItsPlayers) {
    struct Step {
        double at;
        int32_t hostPlayers;  // a heartbeat of the host; -1: a new waiting player
    };
    constexpr int32_t W = -1;
    struct Case {
        const char* name;
        int32_t seats;
        std::vector<Step> steps;
        int matchesToHost;
    };
    const Case cases[] = {
        {"the free seats bound the matches", 4, {{0, 1}, {1, W}, {1, W}, {1, W}, {1, W}}, 3},
        {"a heartbeat that does not show them yet keeps their seats", 4,
         {{0, 1}, {1, W}, {1, W}, {1, W}, {5, 1}, {6, W}}, 3},
        {"a heartbeat that shows them frees no seat twice", 4, {{0, 1}, {1, W}, {1, W}, {5, 3}, {6, W}, {6, W}}, 3},
        {"a full host that sends no heartbeat keeps its seat", 2, {{0, 1}, {1, W}, {30, W}}, 1},
        {"a match not shown 15 s later frees its seat", 2, {{0, 1}, {1, W}, {20, 1}, {21, W}}, 2},
        {"three matches never shown close the host", 4, {{0, 1}, {1, W}, {1, W}, {1, W}, {20, 1}, {21, W}, {21, W}},
         3},
        {"so do three in a row, one at a time", 2,
         {{0, 1}, {1, W}, {20, 1}, {21, W}, {40, 1}, {41, W}, {60, 1}, {61, W}}, 3},
        {"an admitted player clears the count", 2,
         {{0, 0}, {1, W}, {20, 0}, {21, W}, {40, 0}, {41, W}, {45, 1}, {80, 1}, {81, W}, {100, 1}, {101, W}}, 5},
        {"players shown and gone again close the host after three", 2,
         {{0, 0},  {1, W},  {5, 1},  {10, 0}, {11, W}, {15, 1}, {20, 0}, {21, W}, {25, 1}, {30, 0}, {31, W},
          {35, 1}, {40, 0}, {41, W}, {45, 1}, {50, 0}, {51, W}, {55, 1}, {60, 0}, {61, W}, {65, 1}, {70, 0},
          {71, W}, {75, 1}, {80, 0}},
         3},
        {"a million seats are not taken", 1000000, {{0, 0}, {1, W}, {1, W}, {1, W}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterServerStandIn rowServer;
        rowServer.setChallenge(false);
        StandInPeer host;
        std::vector<std::unique_ptr<StandInPeer>> waiting;
        Beat hostBeat;
        hostBeat.bits = kBeatRunning;
        hostBeat.maxPlayers = c.seats;
        hostBeat.location = kLocationEast;
        for (const Step& step : c.steps) {
            if (step.hostPlayers == W) {
                waiting.push_back(std::make_unique<StandInPeer>());
                deliverTo(rowServer, step.at, *waiting.back(), heartbeatBytes(Beat{}));
            } else {
                hostBeat.players = step.hostPlayers;
                deliverTo(rowServer, step.at, host, heartbeatBytes(hostBeat));
            }
        }
        // The host's matches, each naming one of the waiting players.
        int matches = 0;
        while (const std::optional<Bytes> reply = host.receive(30)) {
            ASSERT_FALSE(reply->empty());
            EXPECT_EQ((*reply)[0], 0x03) << hexOf(*reply);
            ++matches;
        }
        EXPECT_EQ(matches, c.matchesToHost);
    }
}

// Every reply ends with the ticket of the heartbeat of its recipient: the
// registered reply, the error, the challenge and the match (each side's own).
TEST_F(MasterServerStandInTest, EveryReplyEchoesItsRecipientsTicket) {
    struct Case {
        const char* name;
        uint32_t ticket;
        void (*prepare)(MasterServerStandIn& server);
        uint8_t kind;
    };
    const Case cases[] = {
        {"registered", 0xA1B2C3D4u, [](MasterServerStandIn&) {}, 0x02},
        {"error", 0x01020304u, [](MasterServerStandIn& s) { s.setErrorReply(L"busy"); }, 0x00},
        {"challenge", 0xFFFFFFFFu, [](MasterServerStandIn& s) { s.setChallenge(true); }, 0x05},
        {"ticket 0", 0u, [](MasterServerStandIn&) {}, 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterServerStandIn rowServer;
        rowServer.setChallenge(false);
        c.prepare(rowServer);
        StandInPeer peer;
        Beat beat;
        beat.ticket = c.ticket;
        deliverTo(rowServer, 0, peer, heartbeatBytes(beat));
        const std::optional<Bytes> reply = peer.receive();
        ASSERT_TRUE(reply);
        ASSERT_GE(reply->size(), 5u);
        EXPECT_EQ((*reply)[0], c.kind);
        EXPECT_EQ(hexOf(Bytes(reply->end() - 4, reply->end())), hexOf(echoing({}, c.ticket)));
    }

    // A match: the host's reply echoes the host's ticket, the guest's the guest's.
    StandInPeer first, second;
    Beat firstBeat;
    firstBeat.ticket = 0x11111111u;
    firstBeat.bits = 0;
    Beat secondBeat;
    secondBeat.ticket = 0x22222222u;
    secondBeat.bits = 0;
    deliver(first, heartbeatBytes(firstBeat));
    deliver(second, heartbeatBytes(secondBeat));
    first.expectReply(matchReply(true, second, kLocationSouth, 0x11111111u));
    second.expectReply(matchReply(false, first, kLocationSouth, 0x22222222u));
}

TEST_F(MasterServerStandInTest, ForgetsEntriesTwoIntervalsAfterTheirLastHeartbeat) {
    struct Case {
        double interval;
        double refreshedAt;  // a second heartbeat, after the first at 0
        double polledAt;
        bool bKept;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {30, 0, 60, true},
        {30, 0, 60.01, false},
        {10, 0, 20, true},
        {10, 0, 20.01, false},
        {10, 15, 35, true},
        {10, 15, 35.01, false},
        {nan, 0, 1e9, true},  // without a usable interval nothing expires
        {0, 0, 1e9, true},
        {-1, 0, 1e9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " " << c.refreshedAt << " " << c.polledAt);
        MasterServerStandIn rowServer;
        rowServer.setChallenge(false);
        rowServer.setInterval(c.interval);
        StandInPeer peer;
        deliverTo(rowServer, 0, peer, kGoldenHeartbeat);
        deliverTo(rowServer, c.refreshedAt, peer, kGoldenHeartbeat);
        rowServer.poll(c.polledAt);
        EXPECT_EQ(rowServer.listEntries().size(), c.bKept ? 1u : 0u);
    }
}

TEST_F(MasterServerStandInTest, AResetForgetsItsSource) {
    StandInPeer a, b, stranger;
    Beat beat;
    beat.bits = kBeatReply | kBeatDoNotMatch;
    deliver(a, heartbeatBytes(beat));
    deliver(b, heartbeatBytes(beat));
    ASSERT_EQ(server.listEntries(), (std::vector<std::string>{a.text(), b.text()}));

    deliver(a, kReset);
    EXPECT_EQ(server.listEntries(), std::vector<std::string>{b.text()});
    deliver(stranger, kReset);
    EXPECT_EQ(server.listEntries(), std::vector<std::string>{b.text()});
    EXPECT_EQ(server.countResets(), 2);
    a.expectReply(kRegistered30);
    a.expectNothing();  // a reset is not answered
    stranger.expectNothing();

    // Back with the same ticket it registers anew, behind b.
    deliver(a, heartbeatBytes(beat));
    EXPECT_EQ(server.listEntries(), (std::vector<std::string>{b.text(), a.text()}));
}

TEST_F(MasterServerStandInTest, SilenceRegistersWithoutAnswering) {
    StandInPeer a, b;
    server.setSilent(true);
    deliver(a, kGoldenHeartbeat);
    deliver(b, kGoldenHeartbeat);
    a.expectNothing();
    b.expectNothing();
    EXPECT_EQ(server.listEntries(), (std::vector<std::string>{a.text(), b.text()}));

    // a's next attempt is answered, and the pair is matched then.
    server.setSilent(false);
    deliver(a, kGoldenHeartbeat);
    a.expectReply(kRegistered30);
    a.expectReply(matchReply(true, b, kLocationSouth));
    b.expectReply(matchReply(false, a, kLocationSouth));
}

TEST_F(MasterServerStandInTest, AnswersTheNextRequestWithAnErrorOnce) {
    struct Case {
        std::wstring text;
        Bytes start;  // the reply's first bytes
        size_t size;
    };
    const Case cases[] = {
        // Each ends with the echo of the ticket.
        {L"Old", {0x00, 0x03, 0xE5, 0xC6, 0xCE, 0x78, 0x56, 0x34, 0x12}, 9},
        {L"Ol\u00e9", {0x00, 0x04, 0xE5, 0xC6, 0x69, 0x03, 0x78, 0x56, 0x34, 0x12}, 10},
        {L"", {0x00, 0x00, 0x78, 0x56, 0x34, 0x12}, 6},
        // Longer than the program accepts: sent all the same.
        {std::wstring(1024, L'x'), {0x00, 0x80, 0x08, 0xD2, 0xD2}, 1031},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hexOf(c.start));
        StandInPeer peer;
        deliver(peer, kGoldenHeartbeat);
        peer.expectReply(kRegistered30);
        server.setErrorReply(c.text);

        // A heartbeat that asks nothing leaves the error waiting.
        Beat quiet;
        quiet.bits = kBeatFriends;
        quiet.keyword = "abc";
        deliver(peer, heartbeatBytes(quiet));
        peer.expectNothing();

        deliver(peer, kGoldenHeartbeat);
        const std::optional<Bytes> reply = peer.receive();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->size(), c.size);
        EXPECT_EQ(hexOf(Bytes(reply->begin(), reply->begin() + std::min(reply->size(), c.start.size()))),
                  hexOf(c.start));
        EXPECT_TRUE(server.listEntries().empty());

        deliver(peer, kGoldenHeartbeat);
        peer.expectReply(kRegistered30);
        deliver(peer, kReset);
    }
}

TEST_F(MasterServerStandInTest, AnswersTheNextRequestWithRawBytesOnce) {
    StandInPeer peer;
    const Bytes raw = {0x02, 0x00, 0x00};
    server.setRawReply(raw);
    deliver(peer, kGoldenHeartbeat);
    peer.expectReply(raw);
    EXPECT_EQ(server.listEntries(), std::vector<std::string>{peer.text()});
    deliver(peer, kGoldenHeartbeat);
    peer.expectReply(kRegistered30);
}

TEST_F(MasterServerStandInTest, CanAnswerFromASecondPort) {
    StandInPeer a, b;
    EXPECT_EQ(server.getSecondPort(), 0);
    server.setAnswerFromSecondSocket(true);
    const uint16_t second = server.getSecondPort();
    EXPECT_NE(second, 0);
    EXPECT_NE(second, server.getPort());

    uint16_t from = 0;
    deliver(a, kGoldenHeartbeat);
    std::optional<Bytes> reply = a.receive(2000, &from);
    ASSERT_TRUE(reply);
    EXPECT_EQ(hexOf(*reply), hexOf(kRegistered30));
    EXPECT_EQ(from, second);
    deliver(b, kGoldenHeartbeat);
    b.receive();
    reply = a.receive(2000, &from);  // the match reply
    ASSERT_TRUE(reply);
    EXPECT_EQ(hexOf(*reply), hexOf(matchReply(true, b, kLocationSouth)));
    EXPECT_EQ(from, second);

    server.setAnswerFromSecondSocket(false);
    deliver(a, kGoldenHeartbeat);
    reply = a.receive(2000, &from);
    ASSERT_TRUE(reply);
    EXPECT_EQ(from, server.getPort());
}

TEST_F(MasterServerStandInTest, DropsMalformedRequests) {
    std::vector<Bytes> cases = {
        {0xFB, 0xFC, 0xFD, 0xFE},                    // a probe: no kind
        {0xFA, 0xFC, 0xFD, 0xFE, 0x04},              // another marker
        {0xFB, 0xFC, 0xFD, 0xFE, 0x02},              // a reply's kind
        {0xFB, 0xFC, 0xFD, 0xFE, 0x00},              // an error's kind
        {0xFB, 0xFC, 0xFD, 0xFE, 0x07},              // unknown
        {0xFB, 0xFC, 0xFD, 0xFE, 0x41},              // -1
        {0xFB, 0xFC, 0xFD, 0xFE, 0x81},              // an integer that never ends
        {0xFB, 0xFC, 0xFD, 0xFE, 0x04, 0x00},        // a reset with more after it
        {0x02, 0x00, 0x00, 0xF0, 0x41},              // a registered reply sent back
    };
    // Every cut of the heartbeat, and one byte too many.
    for (size_t n = 0; n < kGoldenHeartbeat.size(); ++n)
        cases.emplace_back(kGoldenHeartbeat.begin(), kGoldenHeartbeat.begin() + static_cast<long>(n));
    Bytes longer = kGoldenHeartbeat;
    longer.push_back(0x00);
    cases.push_back(longer);
    // Texts over their limits: a product name of 33 characters, a keyword of
    // 16, a keyword whose count says 1,024 bytes.
    Beat longProduct;
    longProduct.product = std::string(33, 'p');
    cases.push_back(heartbeatBytes(longProduct));
    Beat longKeyword;
    longKeyword.keyword = std::string(16, 'k');
    cases.push_back(heartbeatBytes(longKeyword));
    Bytes hugeKeyword = heartbeatBytes(Beat{});
    hugeKeyword.back() = 0x80;
    hugeKeyword.push_back(0x08);
    hugeKeyword.insert(hugeKeyword.end(), 1024, 0xCB);
    cases.push_back(hugeKeyword);
    // A version that is not a number.
    Beat notANumber;
    notANumber.version = {0x00, 0x00, 0xC0, 0x7F};
    cases.push_back(heartbeatBytes(notANumber));
    // Player and seat counts beyond the game's four, or below none.
    for (const auto& [players, seats] : {std::pair{0, 1000000}, std::pair{0, 5}, std::pair{5, 4}, std::pair{-1, 4},
                                         std::pair{0, -1}, std::pair{INT32_MIN, 4}}) {
        Beat counts;
        counts.bits = kBeatRunning;
        counts.players = players;
        counts.maxPlayers = seats;
        cases.push_back(heartbeatBytes(counts));
    }

    StandInPeer peer;
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(hexOf(bytes));
        deliver(peer, bytes);
    }
    EXPECT_EQ(server.countDropped(), static_cast<int>(cases.size()));
    EXPECT_EQ(server.countHeartbeats(), 0);
    EXPECT_EQ(server.countResets(), 0);
    EXPECT_TRUE(server.listEntries().empty());
    peer.expectNothing();

    // Still answering; the limits themselves pass.
    Beat atLimits;
    atLimits.product = std::string(32, 'p');
    atLimits.keyword = std::string(15, 'k');
    deliver(peer, heartbeatBytes(atLimits));
    peer.expectReply(kRegistered30);
}

// A flood of junk from one source writes the first few lines and then one
// count a second, not a line a datagram.
TEST_F(MasterServerStandInTest, JunkFloodKeepsTheLogBounded) {
    std::vector<std::string> lines;
    server.setLogger([&](const std::string& line) { lines.push_back(line); });
    StandInPeer peer;
    const Bytes junk = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    constexpr int kFlood = 20000;
    // In batches the socket's buffer holds, each read whole before the next.
    for (int sent = 0; sent < kFlood; sent += 100) {
        for (int i = 0; i < 100; ++i) peer.send(server.getPort(), junk);
        for (int i = 0; i < 2000 && server.countDropped() < sent + 100; ++i) {
            server.poll(now);
            if (server.countDropped() < sent + 100) usleep(1000);
        }
        ASSERT_EQ(server.countDropped(), sent + 100);
    }
    EXPECT_EQ(lines.size(), 5u);
    for (const std::string& line : lines) EXPECT_EQ(line, "dropped 8 bytes from " + peer.text() + ": no marker");

    // A second later the rest is one count.
    now += 1.5;
    server.poll(now);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.back(), "WARNING: ... and 19995 more from " + peer.ipText() + " (datagrams not logged).");
    server.poll(now + 10);
    EXPECT_EQ(lines.size(), 6u);

    // Valid heartbeats are still answered.
    deliver(peer, kGoldenHeartbeat);
    peer.expectReply(kRegistered30);
}

// A full registry ignores new sources (with a rate-limited line) and keeps
// answering the ones it holds; a place freed is taken again.
TEST_F(MasterServerStandInTest, CapsItsEntriesAndKeepsAnsweringKnownOnes) {
    std::vector<std::string> lines;
    server.setLogger([&](const std::string& line) { lines.push_back(line); });
    server.setEntryLimit(3);
    Beat alone;
    alone.bits = kBeatReply | kBeatDoNotMatch;
    // The late one from an address of its own: the log limit counts by address.
    StandInPeer a, b, c, late(0x7F000002u);
    for (StandInPeer* peer : {&a, &b, &c}) {
        deliver(*peer, heartbeatBytes(alone));
        peer->expectReply(kRegistered30);
    }
    for (int i = 0; i < 20; ++i) deliver(late, heartbeatBytes(alone));
    late.expectNothing();
    EXPECT_EQ(server.countRefused(), 20);
    EXPECT_EQ(server.listEntries(), (std::vector<std::string>{a.text(), b.text(), c.text()}));
    int fullLines = 0;
    for (const std::string& line : lines)
        if (line == "registry full (3 entries): ignored " + late.text()) ++fullLines;
    EXPECT_EQ(fullLines, 5);

    deliver(b, heartbeatBytes(alone));
    b.expectReply(kRegistered30);
    deliver(a, kReset);
    deliver(late, heartbeatBytes(alone));
    late.expectReply(kRegistered30);
    EXPECT_EQ(server.listEntries(), (std::vector<std::string>{b.text(), c.text(), late.text()}));
}

// Among many games waiting at once, a newcomer is matched with the entry of
// its own game, which registered first and hosts.
TEST_F(MasterServerStandInTest, MatchesWithinItsOwnGameAmongMany) {
    constexpr int kGames = 60;
    // Every peer here is of 127.0.0.1.
    server.setAddressLimit(kGames + 1);
    std::vector<std::unique_ptr<StandInPeer>> peers;
    auto friendsOf = [](int game) {
        Beat beat;
        beat.bits = kBeatReply | kBeatFriends;
        beat.keyword = "k" + std::to_string(game);
        return beat;
    };
    for (int game = 0; game < kGames; ++game) {
        peers.push_back(std::make_unique<StandInPeer>());
        deliver(*peers.back(), heartbeatBytes(friendsOf(game)));
        peers.back()->expectReply(kRegistered30);
    }
    EXPECT_EQ(server.listEntries().size(), static_cast<size_t>(kGames));
    StandInPeer newcomer;
    deliver(newcomer, heartbeatBytes(friendsOf(37)));
    newcomer.expectReply(kRegistered30);
    peers[37]->expectReply(matchReply(true, newcomer, kLocationSouth));
    newcomer.expectReply(matchReply(false, *peers[37], kLocationSouth));
    for (int game = 0; game < kGames; ++game) peers[static_cast<size_t>(game)]->expectNothing();
}

TEST_F(MasterServerStandInTest, ReportsASocketItCouldNotBind) {
    struct Case {
        const char* address;
        bool bTakenPort;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"not an address", false},
        {"192.0.2.1", false},  // no such interface here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        MasterServerStandIn other(c.address, c.bTakenPort ? server.getPort() : 0);
        EXPECT_FALSE(other.isOpen());
        EXPECT_EQ(other.getPort(), 0);
        other.setAnswerFromSecondSocket(true);
        EXPECT_EQ(other.getSecondPort(), 0);
        other.poll(1);
        EXPECT_TRUE(other.listEntries().empty());
    }
}

// --- The command -------------------------------------------------------------

struct StandInProcess {
    pid_t pid = -1;
    int output = -1;  // its standard output

    explicit StandInProcess(const std::vector<std::string>& arguments) {
        // Made before the fork: the child only execs.
        std::vector<char*> argv{const_cast<char*>("masterserver")};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            execv(OQA_MASTERSERVER, argv.data());
            _exit(127);
        }
        ::close(pipeEnds[1]);
        output = pipeEnds[0];
    }
    ~StandInProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output >= 0) ::close(output);
    }

    // Output up to the end of the line that holds the text, or all of it
    // when the process ends first.
    std::string readUntil(const std::string& text) {
        std::string got;
        char c;
        for (;;) {
            pollfd waiting{output, POLLIN, 0};
            if (::poll(&waiting, 1, 60000) != 1 || ::read(output, &c, 1) != 1) return got;
            got += c;
            if (c == '\n' && got.find(text) != std::string::npos) return got;
        }
    }

    // Exit status, or -1 when it did not exit normally.
    int wait() {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, 0);
        pid = -1;
        return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// --- The challenge ------------------------------------------------------------

// A source registers once it echoed its cookie; the cookie is its address's
// and the period's, so another port's, a wrong one or one two periods old
// only brings the challenge again. A registered source needs none after.
TEST_F(MasterServerChallengeTest, ASourceRegistersOnlyWithItsCookie) {
    StandInPeer peer, other;
    deliver(peer, kGoldenHeartbeat);
    const uint32_t cookie = server.cookieFor(addressOf(peer), now);
    peer.expectReply(challengeBytes(cookie));
    EXPECT_TRUE(server.listEntries().empty());
    EXPECT_NE(server.cookieFor(addressOf(other), now), cookie);

    struct Case {
        const char* name;
        const StandInPeer* from;
        uint32_t cookie;
        double at;
    };
    const Case refused[] = {
        {"a wrong cookie", &peer, cookie ^ 1u, 0.0},
        {"another port's cookie", &other, cookie, 0.0},
        {"a cookie two periods old", &peer, cookie, 61.0},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        now = c.at;
        deliver(*c.from, withCookie(kGoldenHeartbeat, c.cookie));
        c.from->expectReply(challengeBytes(server.cookieFor(addressOf(*c.from), now)));
        EXPECT_TRUE(server.listEntries().empty());
    }

    // The cookie of the last period still counts.
    now = 31.0;
    deliver(peer, withCookie(kGoldenHeartbeat, cookie));
    peer.expectReply(kRegistered30);
    EXPECT_EQ(server.listEntries(), (std::vector<std::string>{peer.text()}));
    deliver(peer, kGoldenHeartbeat);
    peer.expectReply(kRegistered30);
    EXPECT_EQ(server.countChallenges(), 4);
}

// Heartbeats from sources that never answer (here 300 sockets, each as a
// forged address would be) fill nothing: each gets only the challenge,
// shorter than its heartbeat, and a real player still registers and is
// matched. Their lines stay within the log's limits.
TEST_F(MasterServerChallengeTest, UnansweredHeartbeatsFillNothing) {
    std::vector<std::string> lines;
    server.setLogger([&](const std::string& line) { lines.push_back(line); });
    server.setEntryLimit(16);
    constexpr int kSources = 300;
    std::vector<std::unique_ptr<StandInPeer>> forged;
    for (int i = 0; i < kSources; ++i) {
        forged.push_back(std::make_unique<StandInPeer>());
        deliver(*forged.back(), kGoldenHeartbeat);
        const std::optional<Bytes> challenge = forged.back()->receive();
        ASSERT_TRUE(challenge);
        EXPECT_LT(challenge->size(), kGoldenHeartbeat.size());
    }
    EXPECT_TRUE(server.listEntries().empty());
    EXPECT_EQ(server.countChallenges(), kSources);
    EXPECT_EQ(server.countRefused(), 0);
    // A line for each of the first 64 sources, then five for all the others.
    EXPECT_LE(lines.size(), 69u);

    StandInPeer a, b;
    registerPeer(a, kGoldenHeartbeat);
    a.expectReply(kRegistered30);
    registerPeer(b, kGoldenHeartbeat);
    b.expectReply(kRegistered30);
    a.expectReply(matchReply(true, b, kLocationSouth));
    b.expectReply(matchReply(false, a, kLocationSouth));
}

// One machine whose many ports each answer their challenge registers no
// more than its address's share (16 entries; the lines about its ports are
// limited together, as one source's), so players of other addresses still
// register and are matched.
TEST_F(MasterServerChallengeTest, OneAddressRegistersNoMoreThanItsShare) {
    std::vector<std::string> lines;
    server.setLogger([&](const std::string& line) { lines.push_back(line); });
    server.setEntryLimit(32);
    constexpr int kPorts = 48;
    Beat alone;
    alone.bits = kBeatReply | kBeatDoNotMatch;
    std::vector<std::unique_ptr<StandInPeer>> ports;
    int registered = 0;
    for (int i = 0; i < kPorts; ++i) {
        ports.push_back(std::make_unique<StandInPeer>());
        registerPeer(*ports.back(), heartbeatBytes(alone));
        if (ports.back()->receive(registered < 16 ? 2000 : 30)) ++registered;
    }
    EXPECT_EQ(registered, 16);
    EXPECT_EQ(server.listEntries().size(), 16u);
    EXPECT_EQ(server.countRefused(), kPorts - 16);
    int fullLines = 0;
    for (const std::string& line : lines)
        if (line.find("address full (16 entries of its address): ignored 127.0.0.1:") == 0) ++fullLines;
    EXPECT_LE(fullLines, 5);

    StandInPeer a(0x7F000002u), b(0x7F000003u);
    ASSERT_GT(a.port, 0);
    ASSERT_GT(b.port, 0);
    registerPeer(a, kGoldenHeartbeat);
    a.expectReply(kRegistered30);
    registerPeer(b, kGoldenHeartbeat);
    b.expectReply(kRegistered30);
    a.expectReply(matchReply(true, b, kLocationSouth));
    b.expectReply(matchReply(false, a, kLocationSouth));

    // A place of the address freed is taken again.
    deliver(*ports.front(), kReset);
    registerPeer(*ports.back(), heartbeatBytes(alone));
    ports.back()->expectReply(kRegistered30);
}

// Every line about one source is held to its share of the log: a source
// that registers and resets a thousand times writes five lines, then one
// count a second.
TEST_F(MasterServerChallengeTest, OneSourceCannotFloodTheLog) {
    std::vector<std::string> lines;
    server.setLogger([&](const std::string& line) { lines.push_back(line); });
    StandInPeer peer;
    Beat beat;
    beat.bits = kBeatDoNotMatch;
    constexpr int kRounds = 1000;
    for (int i = 0; i < kRounds; ++i) {
        beat.ticket = static_cast<uint32_t>(i + 1);
        deliver(peer, withCookie(heartbeatBytes(beat), server.cookieFor(addressOf(peer), now)));
        deliver(peer, kReset);
    }
    EXPECT_EQ(server.countResets(), kRounds);
    EXPECT_EQ(lines.size(), 5u);
    now += 1.5;
    server.poll(now);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.back(), "WARNING: ... and 1995 more from " + peer.ipText() + " (datagrams not logged).");
}

TEST(MasterServerCommand, ServesUntilTerminated) {
    StandInProcess process({"--port", "0", "--interval", "12.5"});
    ASSERT_GT(process.pid, 0);
    const std::string banner = process.readUntil("listening");
    unsigned port = 0;
    const size_t at = banner.find("masterserver listening on 127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << banner;
    ASSERT_EQ(std::sscanf(banner.c_str() + at, "masterserver listening on 127.0.0.1:%u, interval 12.5 s", &port), 1)
        << banner;

    // The first heartbeat is challenged; the one with the cookie registers.
    StandInPeer peer;
    peer.send(static_cast<uint16_t>(port), kGoldenHeartbeat);
    const std::optional<Bytes> challenge = peer.receive();
    ASSERT_TRUE(challenge);
    ASSERT_EQ(challenge->size(), 9u) << hexOf(*challenge);
    EXPECT_EQ((*challenge)[0], 0x05);
    EXPECT_EQ(hexOf(Bytes(challenge->begin() + 5, challenge->end())), "78563412");
    Bytes answer = kGoldenHeartbeat;
    answer.insert(answer.end(), challenge->begin() + 1, challenge->begin() + 5);
    peer.send(static_cast<uint16_t>(port), answer);
    peer.expectReply(echoing({0x02, 0x00, 0x00, 0x48, 0x41}));
    EXPECT_NE(process.readUntil("registered").find("registered " + peer.text()), std::string::npos);

    kill(process.pid, SIGTERM);
    const std::string rest = process.readUntil("stopped");
    EXPECT_NE(rest.find("masterserver stopped"), std::string::npos) << rest;
    EXPECT_EQ(process.wait(), 0);
}

TEST(MasterServerCommand, RefusesBadArgumentsAndATakenPort) {
    const int taken = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof local;
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(getsockname(taken, reinterpret_cast<sockaddr*>(&local), &size), 0);
    const std::string takenPort = std::to_string(ntohs(local.sin_port));

    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
    };
    const Case cases[] = {
        {{"--port", "70000"}, 2},
        {{"--port", "12x"}, 2},
        {{"--port"}, 2},
        {{"--colour", "blue"}, 2},
        {{"--interval", "soon"}, 2},
        {{"--port", takenPort}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
        StandInProcess process(c.arguments);
        ASSERT_GT(process.pid, 0);
        EXPECT_EQ(process.wait(), c.exitStatus);
    }
    ::close(taken);
}

}  // namespace
