#pragma once
// A host's picture of one peer: its host UID, address and name, the sequence
// numbers both ways, the ping, and the packets in flight. Received fragments
// are put back in sequence, joined into payloads and handed to the host.
//
// Fragments are outside input: only sequence numbers inside the receive
// window are taken, fragments are at most MAXFRAGMENT bytes, every fragment
// of a payload but its last at least MINFRAGMENT (as the sender cuts them),
// and a payload at most MAXPAYLOAD; anything else makes the peer's stream
// malformed. A fragment taken in order costs the same whatever came before
// it: the payload's length so far is kept, not counted again. A peer
// that stops acknowledging cannot make the datagrams kept for it grow past
// MAXUNACKED or MAXUNACKEDBYTES: the host drops it there.
//
// On a real socket the server draws a session key for the connection and
// sends it in its ACCEPT; every later sequenced datagram's checksum and every
// DISCONNECT is keyed with it, so that one who did not see the handshake
// cannot write a datagram the node takes.
#include <cstdint>
#include <string>

#include "engine/core/object/BasicLink.h"
#include "engine/core/object/OqaBase.h"
#include "platform/NetAddress.h"

class NetHost;
class Packet;

class Node : public OqaBase {
public:
    // The marker of connection-level datagrams, never a host UID.
    static constexpr uint32_t UNASSIGNEDCONNECTIONID = 0xFEFDFCFBu;
    // Sequence numbers taken above sequenceIn.
    static constexpr int32_t RECEIVEWINDOW = 1024;
    // Largest fragment a sender cuts.
    static constexpr int32_t MAXFRAGMENT = 512;
    // Smallest fragment before a payload's last: the sender cuts a payload
    // of more than MAXFRAGMENT bytes into equal pieces, each more than half
    // of MAXFRAGMENT; so a payload has at most MAXPAYLOAD / MINFRAGMENT + 1.
    static constexpr int32_t MINFRAGMENT = MAXFRAGMENT / 2 + 1;
    // Largest payload put back together.
    static constexpr int32_t MAXPAYLOAD = 8 * 1024 * 1024;
    // Most datagrams kept unacknowledged. The largest payload is 16,385
    // fragments, all sent at once (a joining peer's complete state); a game's
    // own traffic at 20 payloads a second and a 1-second ping keeps some tens.
    // A peer that acknowledges nothing reaches it in about 27 minutes of
    // empty payloads.
    static constexpr int32_t MAXUNACKED = 32768;
    // Most bytes of datagrams kept unacknowledged: the largest payload with
    // its fragment headers (about 8.6 MB) and room for the game's traffic
    // while it is acknowledged.
    static constexpr int64_t MAXUNACKEDBYTES = 12 * 1024 * 1024;
    // 32-bit words of a session key.
    static constexpr int SESSIONKEYWORDS = 4;
    // Seconds after its ACCEPT within which a peer becomes a player or
    // gives its slot back.
    static constexpr double PLAYERDEADLINE = 10.0;

    // The peer's host UID.
    uint32_t nodeUID;
    // Where the peer sends from.
    NetAddress address;
    // The highest sequence the peer took in order from us.
    int32_t ackIn = 0;
    // The highest sequence taken in order from the peer.
    int32_t sequenceIn = 0;
    // Smoothed round trip, seconds.
    double ping = 0.25;
    // Of construction, then of the last fragment taken in order.
    double lastReceiveTime;
    std::wstring name;
    // Fragments above sequenceIn, ascending, waiting for the gaps before them.
    BasicLink inQarrived;
    // Fragments taken in order, waiting for the rest of their payload.
    BasicLink inQcontiguous;
    // Datagrams sent and not yet acknowledged, ascending.
    BasicLink outQunacked;
    // The last sequence sent.
    int32_t sequenceOut = 0;
    // The sequence asked for last, 0 for none.
    int32_t lastResendRequest = 0;
    // The host that receives complete payloads (its inQready) and counts
    // traffic in its connection's statistics; NULL: neither.
    NetHost* host = nullptr;
    // Whether the connection has a session key, and the key; an in-memory
    // connection has none, and its checksum is the slice's CRC-32.
    bool bKeyed = false;
    uint32_t sessionKey[SESSIONKEYWORDS] = {};
    // Server side: the nonce of the peer's CONNECT, which its ACCEPT echoes.
    uint32_t connectNonce = 0;
    // Server side: when the ACCEPT went, and the last sequence sent on
    // admission (the complete state); 0 for a peer not admitted here.
    double acceptTime = 0;
    int32_t admissionSequence = 0;
    // Server side: since when the peer's address has held the seat without
    // play: the ACCEPT, or that of the seat of its address it took over.
    double seatSince = 0;
    // Server side: when an ACCEPT last went, first or again.
    double acceptSentTime = 0;
    // Server side: the last sequence sent when the game ended (Server::markLastState).
    int32_t lastStateSequence = 0;

    // The peer took in everything it was sent on admission (all that the
    // engine can tell of a player; NetHost::hasPlayer).
    bool hasBecomePlayer() const { return ackIn >= admissionSequence; }
    // The checksum of a sequenced datagram: keyed, a digest of the key, the
    // header bytes before the checksum and the slice; else the slice's CRC-32.
    uint32_t checksum(const uint8_t* header, int32_t headerLength, const uint8_t* slice, int32_t sliceLength) const;
    // A fresh session key from the system's random source.
    void drawSessionKey();

    // True once a sequenced datagram of the peer arrived, in order or not.
    bool hasHeardFromPeer() const { return sequenceIn > 0 || inQarrived.firstChild || ackIn > 0; }

    // A random host UID, address 0.0.0.0:0, ping 0.25, received now.
    Node();
    ~Node() override;

    // The sequence to ask the peer for, 0 for none.
    int32_t getResendRequest();
    // Drops acknowledged datagrams and updates the ping.
    void processAcknowledgement();
    // A fragment above sequenceIn (fatal otherwise) and inside the window;
    // the node owns it from here. False when it makes the stream malformed
    // (a payload past MAXPAYLOAD, or a fragment before its payload's last
    // shorter than MINFRAGMENT); getMalformedReason says which.
    bool newIncoming(Packet* fragment);
    void insertArrived(Packet* fragment);
    // Why the stream was found malformed, "" while it is not.
    const std::wstring& getMalformedReason() const { return malformedReason; }
    Packet* findUnacknowledged(int32_t sequence);
    void addUnacknowledged(Packet* datagram);
    // The datagrams in outQunacked and their used bytes.
    int32_t getUnackedCount() const { return unackedCount; }
    int64_t getUnackedBytes() const { return unackedBytes; }
    // Why the datagrams kept for the peer are past a cap, "" while they are not.
    std::wstring describeUnackedExcess() const;

private:
    int32_t unackedCount = 0;
    // The bytes of the fragments in inQcontiguous: the first part of the
    // next payload.
    int64_t contiguousBytes = 0;
    std::wstring malformedReason;
    int64_t unackedBytes = 0;

    void countOutOfOrder();
    // The next fragment in sequence: kept, or with those before it handed
    // to the host as a payload. False as for newIncoming.
    bool takeInOrder(Packet* fragment);
    // The fragments in inQcontiguous as one payload, to the host.
    void joinFragments();
};
