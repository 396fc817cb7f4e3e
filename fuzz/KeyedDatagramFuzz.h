#pragma once
// A host's datagram input on a real UDP socket, through the handshake and its
// session key, as the fuzz target and the seeded test drive it.
//
// The host (a NetHost on 127.0.0.1, game type 2) faces two sockets of the
// harness at 127.0.0.1, A and B (another port of the same peer, or someone
// else there). A client host first sends its CONNECT to A. Unless told
// otherwise the harness then does the handshake from A: CONNECT, the cookie
// of the CHALLENGE, ACCEPT (a server host); or an ACCEPT that echoes the
// CONNECT's nonce and gives KEY (a client host).
//
// Input layout: byte 0 bit 0 makes the host a server (else a client), bit 1
// leaves the handshake to the input. The rest is a series of steps, each a
// byte `how`, a 2-byte little-endian length and that many bytes (the last
// one takes what is left), the datagram. `how`:
//   bit 0     sealed: the harness puts in what the peer knows, as a peer of
//             the handshake writes it: a CONNECT gets the cookie of the last
//             CHALLENGE to its socket; a CHALLENGE and an ACCEPT the
//             client's nonce; a
//             sequenced datagram the peer's UID and the checksum keyed with
//             the session key; a DISCONNECT the peer's UID and its keyed
//             check. Else the bytes go as they are.
//   bit 1     sent from B, else from A;
//   bits 2-4  the clock moves on first by STEPSECONDS[n] and the host
//             services (silence, stalls, the player deadline, cookie periods);
//   bit 5     the host first sends every node a payload of three fragments.
// The harness learns what the host sends it (cookies, the ACCEPT's key and
// UIDs, the client's nonce), as a peer would.
//
// Checked after every step: each node's queues lie inside the receive window
// and every node that went was dropped through onDisconnect; no payload past
// the cap is handed over; a sequenced datagram or a DISCONNECT that fails the
// session's check changes nothing of any node; a server admits a node only
// on a CONNECT that echoes a cookie it sent to that socket, and sends a
// socket that has not shown one no more bytes than it got from it; a
// CHALLENGE is CHALLENGELENGTH bytes and, like an ACCEPT, echoes a nonce of
// that socket's CONNECTs; a client takes only an ACCEPT that echoes its nonce,
// sends one nonce in all its CONNECTs and answers at most one CHALLENGE; what
// a host sends keyed is keyed with a key its peer was given. A valid
// handshake admits the peer.
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostDatagramFuzz.h"
#include "engine/core/Oqa.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/Packet.h"
#include "engine/net/EmulatedPacket.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/Node.h"
#include "engine/net/OqaNetwork.h"
#include "platform/Md5.h"
#include "platform/NetAddress.h"
#include "support/FakeClock.h"
#include "support/HostilePeer.h"

namespace keyedfuzz {

using Bytes = std::vector<uint8_t>;

// The fuzzed host's UID, and the UID and key a client host is given by the
// harness's handshake.
constexpr uint32_t HOSTUID = 0x0BADF00Du;
constexpr uint32_t SERVERUID = 0x5EEDF00Du;
constexpr uint32_t KEY[Node::SESSIONKEYWORDS] = {0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x76543210u};
// Seconds the clock moves on before a step, by bits 2-4 of `how`: none, a
// tick, past STALLGAP, past the node time-out, past PLAYERDEADLINE, past a
// COOKIEPERIOD and past two.
constexpr double STEPSECONDS[8] = {0, 0.05, 0.5, 1.5, 6, 11, 31, 61};
// The bits of `how`.
constexpr uint8_t SEALED = 1, FROMB = 2, PAYLOADFIRST = 0x20;
constexpr int CLOCKSHIFT = 2;
// The longest datagram a UDP socket sends.
constexpr size_t MAXDATAGRAM = 65507;
// Waits for a datagram on the loopback, in milliseconds.
constexpr int WAITMS = 1000;

struct Step {
    uint8_t how = 0;
    Bytes datagram;
};

inline uint32_t get32(const Bytes& d, size_t at) {
    return uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 | uint32_t{d[at + 3]} << 24;
}

inline void put32(Bytes& d, size_t at, uint32_t value) {
    if (d.size() < at + 4) d.resize(at + 4);
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A connection-level datagram's type, or -1 for a sequenced one (or one too
// short for either).
inline int64_t specialType(const Bytes& d) {
    if (d.size() < 8 || get32(d, 0) != NetHost::DATAGRAMMARKER) return -1;
    return get32(d, 4);
}

// The keyed checksum of the header bytes and the slice (MD5 of the key's 16
// bytes, then both; its first 4 bytes), written here apart from Node's.
inline uint32_t keyedChecksum(const uint32_t* key, const uint8_t* header, size_t headerLength, const uint8_t* slice,
                              size_t sliceLength) {
    uint8_t keyBytes[4 * Node::SESSIONKEYWORDS];
    for (int i = 0; i < 4 * Node::SESSIONKEYWORDS; ++i) keyBytes[i] = static_cast<uint8_t>(key[i / 4] >> (8 * (i % 4)));
    Md5Context context;
    md5Init(&context);
    md5Append(&context, keyBytes, sizeof keyBytes);
    if (headerLength) md5Append(&context, header, static_cast<int32_t>(headerLength));
    if (sliceLength) md5Append(&context, slice, static_cast<int32_t>(sliceLength));
    const Md5Digest digest = md5Finish(&context);
    return uint32_t{digest.bytes[0]} | uint32_t{digest.bytes[1]} << 8 | uint32_t{digest.bytes[2]} << 16 |
           uint32_t{digest.bytes[3]} << 24;
}

// The datagram's bytes in a packet to read.
class Reading {
public:
    Packet packet;
    explicit Reading(const Bytes& d) : packet(PACKET_NETWORK, std::max<int32_t>(1, static_cast<int32_t>(d.size()))) {
        if (!d.empty()) packet.doBytes(const_cast<uint8_t*>(d.data()), static_cast<int32_t>(d.size()));
        packet.rewindToRead();
    }
    uint32_t raw32() {
        uint8_t b[4] = {};
        packet.doBytes(b, 4);
        return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    }
    // Bytes read so far.
    size_t at() const { return static_cast<size_t>(packet.usedLength() - packet.remaining()); }
};

// Where a sequenced datagram's checksum lies, read as the host reads it;
// false when the host drops it before its checksum.
inline bool locateChecksum(const Bytes& d, size_t* checkAt) {
    Reading r(d);
    r.raw32();
    r.packet.doSequenceHeader();
    int32_t ack = 0;
    r.packet.doUInt(&ack);
    bool bRequestSeen = false;
    for (;;) {
        uint8_t type = 0;
        r.packet.doBits(&type, 1);
        if (r.packet.hasError()) return false;
        if (type == 0) {
            if (bRequestSeen) return false;
            bRequestSeen = true;
            int32_t requested = 0;
            r.packet.doUInt(&requested);
            continue;
        }
        int32_t length = 0;
        r.packet.doUInt(&length);
        r.raw32();
        if (r.packet.hasError()) return false;
        *checkAt = r.at() - 4;
        return true;
    }
}

// Whether the sequenced datagram's checksum holds under the key.
inline bool sequencedHolds(const Bytes& d, const uint32_t* key) {
    size_t at = 0;
    if (d.size() < 4 || !locateChecksum(d, &at)) return false;
    return get32(d, at) == keyedChecksum(key, d.data(), at, d.data() + at + 4, d.size() - at - 4);
}

// Whether the DISCONNECT's check holds under the key.
inline bool disconnectHolds(const Bytes& d, const uint32_t* key) {
    return d.size() >= 16 && get32(d, 12) == keyedChecksum(key, d.data(), 12, nullptr, 0);
}

// The fields of a CONNECT or an ACCEPT, as far as they read.
struct Handshake {
    bool bRead = false;
    size_t nonceAt = 0;
    uint32_t nonce = 0;
    // CONNECT: a cookie follows the nonce.
    bool bHasCookie = false;
    uint32_t cookie = 0;
    // ACCEPT: the UIDs and the key.
    uint32_t serverUID = 0, givenUID = 0;
    bool bHasKey = false;
    uint32_t key[Node::SESSIONKEYWORDS] = {};
};

inline Handshake readHandshake(const Bytes& d) {
    Handshake h;
    Reading r(d);
    r.raw32();
    const uint32_t type = r.raw32();
    std::wstring text;
    double version = 0;
    r.packet.doUString(&text, NetHost::MAXNAMELENGTH);
    r.packet.doDoubleAsFloat(&version);
    if (type == NetHost::CONNECT) {
        r.packet.doUString(&text, NetHost::MAXNAMELENGTH);
    } else {
        h.serverUID = r.raw32();
        h.givenUID = r.raw32();
    }
    if (r.packet.hasError()) return h;
    h.nonceAt = r.at();
    h.nonce = r.raw32();
    if (r.packet.hasError()) return h;
    h.bRead = true;
    if (type == NetHost::CONNECT) {
        h.bHasCookie = r.packet.remaining() >= 4;
        h.cookie = h.bHasCookie ? r.raw32() : 0;
    } else {
        for (uint32_t& word : h.key) word = r.raw32();
        h.bHasKey = !r.packet.hasError();
    }
    return h;
}

// What a peer knows of its session with the host.
struct Session {
    bool bKnown = false;
    uint32_t key[Node::SESSIONKEYWORDS] = {};
    // The UID the peer sends as.
    uint32_t peerUID = 0;
};

// One socket of the harness and what went through it.
struct Endpoint {
    HostilePeer socket;
    Session session;
    // Cookies the host sent here; nonces of the CONNECTs sent from here.
    std::vector<uint32_t> cookies;
    std::vector<uint32_t> nonces;
    // A CONNECT from here echoed one of the cookies, or a node has been here.
    bool bProven = false;
    int64_t bytesToHost = 0;
    int64_t bytesFromHost = 0;
};

class FuzzHost : public NetHost {
public:
    int drops = 0;
    int payloads = 0;
    bool bOversizedPayload = false;
    explicit FuzzHost(bool bServer_) : NetHost(L"QV5demo", L"Fuzz", 2, bServer_, 5.05) {
        maxNodes = bServer_ ? 2 : 1;
        hostUID = HOSTUID;
    }
    // As a game server: the admitted peer is sent its state, and is a player
    // once it acknowledged all of it.
    void onConnect(Node* node, ReceivedPacket*) override {
        if (!bServer) return;
        sendState(node);
        node->admissionSequence = node->sequenceOut;
    }
    void onDisconnect(Node*) override { ++drops; }
    void processPacket(Packet* packet) override {
        ++payloads;
        if (packet->usedLength() > Node::MAXPAYLOAD) bOversizedPayload = true;
    }
    // A payload of three fragments.
    void sendState(Node* node) {
        Packet payload(PACKET_NETWORK, 1200);
        for (int i = 0; i < 1200; ++i) {
            uint8_t b = static_cast<uint8_t>(i * 13);
            payload.doBytes(&b, 1);
        }
        sendToNode(node, &payload);
    }
};

// A node's state as the checks compare it.
struct NodeState {
    const Node* node;
    uint32_t uid;
    NetAddress address;
    int32_t sequenceIn, ackIn, sequenceOut;
    size_t arrived, contiguous;
    int32_t unacked;
    double lastReceiveTime, ping;
    bool operator==(const NodeState& o) const {
        return node == o.node && uid == o.uid && address == o.address && sequenceIn == o.sequenceIn &&
               ackIn == o.ackIn && sequenceOut == o.sequenceOut && arrived == o.arrived && contiguous == o.contiguous &&
               unacked == o.unacked && lastReceiveTime == o.lastReceiveTime && ping == o.ping;
    }
};

struct Snapshot {
    std::vector<NodeState> nodes;
    int drops = 0;
    int payloads = 0;
};

// The engine's network and time services for a run, on a clock of its own,
// the host and the two sockets.
class Harness {
public:
    FakeClock clock;
    TimeKeeper* previousTimeKeeper;
    OqaNetwork* previousNetwork;
    std::unique_ptr<TimeKeeper> timeKeeper;
    std::unique_ptr<OqaNetwork> network;
    std::unique_ptr<FuzzHost> host;
    Endpoint ends[2];
    bool bServer;
    // Every session key a peer was given: what the host keys must be one.
    std::vector<std::array<uint32_t, Node::SESSIONKEYWORDS>> keysGiven;
    // A client host: the nonce of its CONNECTs, and the CHALLENGEs it answered.
    bool bNonceKnown = false;
    uint32_t clientNonce = 0;
    int answeredChallenges = 0;

    explicit Harness(bool bServer_)
        : previousTimeKeeper(OQA->pTimeKeeper), previousNetwork(OQA->pNetwork), bServer(bServer_) {
        timeKeeper.reset(clock.makeTimeKeeper());
        OQA->pTimeKeeper = timeKeeper.get();
        network = std::make_unique<OqaNetwork>();
        network->bEmulateLocalhost = false;
        OQA->pNetwork = network.get();
        host = std::make_unique<FuzzHost>(bServer);
        host->connection = new NetConnection(NetAddress(0x7F000001u, 0));
        host->bOwnsConnection = true;
    }
    ~Harness() {
        host.reset();
        OQA->pNetwork = previousNetwork;
        OQA->pTimeKeeper = previousTimeKeeper;
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    bool isOpen() const { return host->connection->isOpen() && ends[0].socket.isOpen() && ends[1].socket.isOpen(); }

    // The datagrams the host sent so far.
    int64_t sentCount() {
        // The current sample first: making it may add the last one to the totals.
        NetConnection* c = host->connection;
        const int64_t current = c->getStatistics()->packetsOut;
        return c->statisticsTotals.packetsOut + current;
    }

    std::vector<Node*> liveNodes() const {
        std::vector<Node*> out;
        for (BasicLink* l = host->nodes.firstChild; l; l = l->next)
            if (isLive(l)) out.push_back(static_cast<Node*>(l));
        return out;
    }

    Snapshot snapshot() const {
        Snapshot s;
        for (const Node* n : liveNodes())
            s.nodes.push_back({n, n->nodeUID, n->address, n->sequenceIn, n->ackIn, n->sequenceOut,
                               n->inQarrived.getChildCount(), n->inQcontiguous.getChildCount(), n->getUnackedCount(),
                               n->lastReceiveTime, n->ping});
        s.drops = host->drops;
        s.payloads = host->payloads;
        return s;
    }

    // Whether the host's check of the session passes the datagram: a
    // sequenced datagram or a DISCONNECT whose node exists and whose
    // checksum holds under that node's key. True for any other datagram.
    bool passesSessionCheck(const Bytes& d, const NetAddress& from) const {
        const int64_t type = specialType(d);
        if (type >= 0 && type != NetHost::DISCONNECT) return true;
        if (type < 0 && d.size() >= 4 && get32(d, 0) == NetHost::DATAGRAMMARKER) return true;
        if (type == NetHost::DISCONNECT) {
            if (d.size() < 12) return false;
            for (const Node* n : liveNodes())
                if (n->nodeUID == get32(d, 8) && n->address == from) return disconnectHolds(d, n->sessionKey);
            return false;
        }
        if (d.size() < 4) return false;
        for (const Node* n : liveNodes())
            if (n->nodeUID == get32(d, 0) && n->address.getIP() == from.getIP())
                return sequencedHolds(d, n->sessionKey);
        return false;
    }

    // The datagram with what the peer at the endpoint knows put in.
    Bytes seal(const Bytes& d, const Endpoint& from) const {
        const int64_t type = specialType(d);
        const Session& session = from.session.bKnown ? from.session : other(from).session;
        if (type == NetHost::CONNECT) {
            const Handshake h = readHandshake(d);
            if (!h.bRead || from.cookies.empty()) return d;
            Bytes out(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(h.nonceAt + 4));
            put32(out, out.size(), from.cookies.back());
            return out;
        }
        if (type == NetHost::CHALLENGE) {
            // The nonce after the cookie.
            if (d.size() < 12 || !bNonceKnown) return d;
            Bytes out(d.begin(), d.begin() + 12);
            put32(out, 12, clientNonce);
            return out;
        }
        if (type == NetHost::ACCEPT) {
            const Handshake h = readHandshake(d);
            if (h.nonceAt == 0 || !bNonceKnown) return d;
            Bytes out = d;
            if (out.size() < h.nonceAt + 4) out.resize(h.nonceAt);
            put32(out, h.nonceAt, clientNonce);
            return out;
        }
        if (!session.bKnown) return d;
        if (type == NetHost::DISCONNECT) {
            Bytes out(d.begin(), d.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(d.size()), 12));
            put32(out, 8, session.peerUID);
            put32(out, 12, keyedChecksum(session.key, out.data(), 12, nullptr, 0));
            return out;
        }
        if (type >= 0 || d.size() < 4) return d;
        Bytes out = d;
        put32(out, 0, session.peerUID);
        size_t at = 0;
        if (locateChecksum(out, &at))
            put32(out, at, keyedChecksum(session.key, out.data(), at, out.data() + at + 4, out.size() - at - 4));
        return out;
    }

    const Endpoint& other(const Endpoint& e) const { return &e == &ends[0] ? ends[1] : ends[0]; }

    // Reads what the host sent (`expected` datagrams), learns from it and
    // checks it; NULL when every check held.
    const char* collect(int64_t expected) {
        // The loopback delivers at once; the wait is for a loaded machine.
        int64_t got = 0;
        for (int idle = 0; got < expected && idle < WAITMS;) {
            bool bAny = false;
            for (Endpoint& e : ends) {
                Bytes d;
                while (e.socket.receive(&d)) {
                    ++got;
                    bAny = true;
                    if (const char* failure = learn(e, d)) return failure;
                }
            }
            if (!bAny) {
                ++idle;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return nullptr;
    }

    const char* learn(Endpoint& e, const Bytes& d) {
        e.bytesFromHost += static_cast<int64_t>(d.size());
        const int64_t type = specialType(d);
        if (type == NetHost::CHALLENGE) {
            if (d.size() != static_cast<size_t>(NetHost::CHALLENGELENGTH)) return "a CHALLENGE of another length";
            if (std::find(e.nonces.begin(), e.nonces.end(), get32(d, 12)) == e.nonces.end())
                return "a CHALLENGE that echoes no nonce of its socket's CONNECTs";
            e.cookies.push_back(get32(d, 8));
        } else if (type == NetHost::ACCEPT) {
            const Handshake h = readHandshake(d);
            if (!h.bHasKey) return "an ACCEPT without its nonce and key";
            if (std::find(e.nonces.begin(), e.nonces.end(), h.nonce) == e.nonces.end())
                return "an ACCEPT that echoes no nonce of its socket's CONNECTs";
            e.session.bKnown = true;
            std::copy(std::begin(h.key), std::end(h.key), e.session.key);
            e.session.peerUID = h.givenUID;
            keysGiven.push_back(std::to_array(h.key));
        } else if (type == NetHost::CONNECT) {
            const Handshake h = readHandshake(d);
            if (!h.bRead) return "a CONNECT without its nonce";
            if (bNonceKnown && h.nonce != clientNonce) return "a client's CONNECTs with two nonces";
            bNonceKnown = true;
            clientNonce = h.nonce;
            if (h.bHasCookie && ++answeredChallenges > 1) return "a client answered a second CHALLENGE";
        } else if (type == NetHost::DISCONNECT || type < 0) {
            // Keyed with a key that one of the peers was given.
            const bool bHolds = std::any_of(keysGiven.begin(), keysGiven.end(), [&](const auto& key) {
                return type < 0 ? sequencedHolds(d, key.data()) : disconnectHolds(d, key.data());
            });
            if (!keysGiven.empty() && !bHolds) return "a datagram not keyed with a key its peer was given";
        }
        return nullptr;
    }

    // Services the host and reads what it sent; then the checks of the
    // nodes against `before`. The datagram and its sender, if one came.
    // bForged: the datagram fails the session's check.
    const char* settle(const Snapshot& before, const Bytes* d, Endpoint* from, bool bForged) {
        const int64_t sent = sentCount();
        host->service();
        if (const char* failure = collect(sentCount() - sent)) return failure;
        if (host->bOversizedPayload) return "a payload past the cap was handed over";

        const Snapshot after = snapshot();
        int gone = 0;
        for (const NodeState& b : before.nodes) {
            const bool bStays = std::any_of(after.nodes.begin(), after.nodes.end(),
                                            [&](const NodeState& a) { return a.node == b.node && a.uid == b.uid; });
            if (!bStays) ++gone;
        }
        if (after.drops - before.drops != gone) return "a node went without onDisconnect";
        for (const NodeState& a : after.nodes) {
            if (const char* failure = hostfuzz::checkNode(a.node)) return failure;
            for (Endpoint& e : ends)
                if (a.address == e.socket.address) e.bProven = true;
            const bool bNew = std::none_of(before.nodes.begin(), before.nodes.end(),
                                           [&](const NodeState& b) { return a.node == b.node && a.uid == b.uid; });
            if (!bNew) continue;
            if (!d) return "a node appeared without a datagram";
            const Handshake h = readHandshake(*d);
            if (bServer) {
                const bool bCookie =
                    specialType(*d) == NetHost::CONNECT && h.bHasCookie &&
                    std::find(from->cookies.begin(), from->cookies.end(), h.cookie) != from->cookies.end();
                if (!bCookie) return "a server admitted a node without the cookie of its address";
            } else {
                if (specialType(*d) != NetHost::ACCEPT || !bNonceKnown || !h.bRead || h.nonce != clientNonce)
                    return "a client took an ACCEPT that does not echo its nonce";
                // The peer's ACCEPT was taken: its key and UID are the session's.
                from->session.bKnown = true;
                std::copy(std::begin(h.key), std::end(h.key), from->session.key);
                from->session.peerUID = h.serverUID;
                keysGiven.push_back(std::to_array(h.key));
            }
        }
        if (bForged && !(after.nodes == before.nodes))
            return "a datagram that fails the session's check changed a node";
        if (bForged && after.payloads != before.payloads)
            return "a datagram that fails the session's check handed a payload over";
        if (bServer)
            for (const Endpoint& e : ends)
                if (!e.bProven && e.bytesFromHost > e.bytesToHost)
                    return "a server sent an unproven socket more bytes than it got from it";
        return nullptr;
    }

    // One step of the input.
    const char* step(const Step& s) {
        Endpoint& from = ends[(s.how & FROMB) ? 1 : 0];
        const double seconds = STEPSECONDS[(s.how >> CLOCKSHIFT) & 7];
        if (seconds > 0) {
            clock.advance(seconds);
            if (const char* failure = settle(snapshot(), nullptr, nullptr, false)) return failure;
        }
        if (s.how & PAYLOADFIRST) {
            for (Node* n : liveNodes()) host->sendState(n);
            if (const char* failure = settle(snapshot(), nullptr, nullptr, false)) return failure;
        }
        // Sealed from a socket without a session: the peer of the other one's,
        // moved here.
        const Session borrowed = from.session.bKnown ? Session{} : other(from).session;
        Bytes d = (s.how & SEALED) ? seal(s.datagram, from) : s.datagram;
        if (d.size() > MAXDATAGRAM) d.resize(MAXDATAGRAM);
        if (specialType(d) == NetHost::CONNECT) {
            const Handshake h = readHandshake(d);
            if (h.bRead) from.nonces.push_back(h.nonce);
            if (h.bHasCookie && std::find(from.cookies.begin(), from.cookies.end(), h.cookie) != from.cookies.end())
                from.bProven = true;
        }
        const bool bForged = !passesSessionCheck(d, from.socket.address);
        const Snapshot before = snapshot();
        from.socket.send(d, host->connection->address);
        from.bytesToHost += static_cast<int64_t>(d.size());
        pollfd waiting{host->connection->wsaSocket, POLLIN, 0};
        poll(&waiting, 1, WAITMS);
        const char* failure = settle(before, &d, &from, bForged);
        // A node followed it here: its session is this socket's from now on.
        if (!failure && (s.how & SEALED) && borrowed.bKnown)
            for (const Node* n : liveNodes())
                if (n->address == from.socket.address) from.session = borrowed;
        return failure;
    }

    // A client host's first CONNECT, to A.
    const char* start() {
        if (bServer) return nullptr;
        const int64_t sent = sentCount();
        host->sendConnect(ends[0].socket.address);
        return collect(sentCount() - sent);
    }
};

// The handshake from A as the harness does it.
inline std::vector<Step> handshakeSteps(bool bServer) {
    if (bServer) {
        const Bytes connect = HostilePeer::connect(L"QV5demo", 5.05, L"Peer");
        return {{0, connect}, {SEALED, connect}};
    }
    const Bytes accept = HostilePeer::special(NetHost::ACCEPT, [](Packet& p) {
        std::wstring identity = L"QV5demo";
        double version = 5.05;
        p.doUString(&identity, NetHost::MAXNAMELENGTH);
        p.doDoubleAsFloat(&version);
        uint8_t words[4 * (3 + Node::SESSIONKEYWORDS)];
        const uint32_t fields[3 + Node::SESSIONKEYWORDS] = {SERVERUID, HOSTUID, 0, KEY[0], KEY[1], KEY[2], KEY[3]};
        for (size_t i = 0; i < sizeof words; ++i) words[i] = static_cast<uint8_t>(fields[i / 4] >> (8 * (i % 4)));
        p.doBytes(words, static_cast<int32_t>(sizeof words));
    });
    return {{SEALED, accept}};
}

inline std::vector<Step> readSteps(const uint8_t* data, size_t size) {
    std::vector<Step> steps;
    size_t at = 1;
    while (at < size) {
        Step s;
        s.how = data[at++];
        size_t n = size - at;
        if (n >= 2) {
            const size_t asked = data[at] | size_t{data[at + 1]} << 8;
            at += 2;
            n = std::min(asked, size - at);
        } else {
            at += n;
            n = 0;
        }
        s.datagram.assign(data + at, data + at + n);
        at += n;
        steps.push_back(std::move(s));
    }
    return steps;
}

// The input's bytes for the flags and steps.
inline Bytes writeInput(uint8_t flags, const std::vector<Step>& steps) {
    Bytes out{flags};
    for (const Step& s : steps) {
        out.push_back(s.how);
        out.push_back(static_cast<uint8_t>(s.datagram.size()));
        out.push_back(static_cast<uint8_t>(s.datagram.size() >> 8));
        out.insert(out.end(), s.datagram.begin(), s.datagram.end());
    }
    return out;
}

// What a run left, for the seeded test.
struct Outcome {
    int payloads = 0;
    int nodes = 0;
};

// NULL when every check held, else what failed.
inline const char* runKeyedDatagrams(const uint8_t* data, size_t size, Outcome* outcome = nullptr) {
    if (size == 0) return nullptr;
    const bool bServer = (data[0] & 1) != 0;
    Harness harness(bServer);
    if (!harness.isOpen()) return "no UDP socket at 127.0.0.1";
    if (const char* failure = harness.start()) return failure;
    if ((data[0] & 2) == 0) {
        for (const Step& s : handshakeSteps(bServer))
            if (const char* failure = harness.step(s)) return failure;
        if (harness.host->getNodeCount() != 1 || !harness.ends[0].session.bKnown) return "the handshake failed";
    }
    for (const Step& s : readSteps(data, size))
        if (const char* failure = harness.step(s)) return failure;
    if (outcome) *outcome = {harness.host->payloads, harness.host->getNodeCount()};
    return nullptr;
}

// Datagrams as a host on the in-memory connection writes them to its node
// (UID `nodeUID`): two payloads (one and three fragments), then its
// DISCONNECT; unkeyed, for the harness to seal.
inline std::vector<Bytes> writerDatagrams() {
    OqaNetwork* previous = OQA->pNetwork;
    OqaNetwork network;
    OQA->pNetwork = &network;
    std::vector<Bytes> out;
    {
        NetHost sender(L"QV5demo", L"Peer", 2, false, 5.05);
        sender.hostUID = SERVERUID;
        sender.connection = new NetConnection(NetAddress(L"localhost", 0));
        sender.bOwnsConnection = true;
        Packet from(PACKET_NETWORK, 0);
        from.address = NetAddress(0x7F000001u, 9);
        Node* node = sender.addNode(&from, L"Fuzzed");
        for (int32_t size : {10, 1500}) {
            Packet payload(PACKET_NETWORK, size);
            for (int32_t i = 0; i < size; ++i) {
                uint8_t b = static_cast<uint8_t>(i * 7);
                payload.doBytes(&b, 1);
            }
            sender.sendToNode(node, &payload);
        }
        sender.disconnectAll();
        for (BasicLink* l = network.emulatedQueue.firstChild; l; l = l->next) {
            auto* d = static_cast<EmulatedPacket*>(l);
            out.emplace_back(d->bytes.begin(), d->bytes.end());
        }
        network.emulatedQueue.deleteAllChildren();
    }
    OQA->pNetwork = previous;
    return out;
}

// The seeds: for each side, the writer's datagrams sealed and as they are
// after the harness's handshake; the handshake in the input; the datagrams
// from B, and the clock past the node time-out.
inline std::vector<Bytes> makeSeeds() {
    const std::vector<Bytes> datagrams = writerDatagrams();
    std::vector<Bytes> seeds;
    for (uint8_t server : {0, 1}) {
        for (uint8_t how : {SEALED, uint8_t{0}, uint8_t{SEALED | FROMB}}) {
            std::vector<Step> steps;
            for (const Bytes& d : datagrams) steps.push_back({how, d});
            seeds.push_back(writeInput(server, steps));
        }
        std::vector<Step> steps = handshakeSteps(server != 0);
        for (const Bytes& d : datagrams) steps.push_back({SEALED | PAYLOADFIRST, d});
        seeds.push_back(writeInput(server | 2, steps));
        std::vector<Step> late{{SEALED, datagrams[0]}};
        for (int i = 0; i < 12; ++i) late.push_back({uint8_t(SEALED | 2 << CLOCKSHIFT), {}});
        late.push_back({uint8_t(SEALED | 5 << CLOCKSHIFT), datagrams[1]});
        seeds.push_back(writeInput(server, late));
    }
    return seeds;
}

}  // namespace keyedfuzz
