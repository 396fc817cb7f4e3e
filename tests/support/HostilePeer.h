#pragma once
// A peer that writes the host's datagrams by hand on a UDP socket of its own
// at 127.0.0.1 or another loopback address (a port the system chooses), to play a broken or hostile peer
// against a host on a real connection: it joins with a CONNECT (and the
// cookie of the server's CHALLENGE), then sends whatever the test builds (any sequence, acknowledgement or CRC, any
// connection-level datagram, junk). Its CONNECTs carry NONCE; the ACCEPT
// gives it the session key that its own sequenced datagrams are keyed with.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/NetAddress.h"

class Packet;

class HostilePeer {
public:
    using Bytes = std::vector<uint8_t>;
    // The nonce of its CONNECTs.
    static constexpr uint32_t NONCE = 0x6E6F6E63u;

    // Where its datagrams come from.
    NetAddress address;
    // After join: the host UID the server gave it, and the server's.
    uint32_t uid = 0;
    uint32_t serverUID = 0;
    // After join: the session key of the ACCEPT.
    uint32_t sessionKey[4] = {};
    // The cookie of the server's last CHALLENGE, 0 before one.
    uint32_t lastCookie = 0;

    // At the loopback address given (127.0.0.1 unless told).
    explicit HostilePeer(uint32_t ip = 0x7F000001u);
    ~HostilePeer();
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    bool isOpen() const { return socketFd >= 0; }
    void send(const Bytes& datagram, const NetAddress& to) const;
    // The datagram with a source address and port of one's choosing, written
    // whole on a raw socket (which needs CAP_NET_RAW, as in a network
    // namespace of the test's own); false when it could not go.
    static bool sendForged(const Bytes& datagram, const NetAddress& from, const NetAddress& to);
    // The next datagram, waiting up to waitMs for one; false when none came.
    bool receive(Bytes* datagram, int waitMs = 0) const;
    // Reads every waiting datagram; how many there were.
    int drain() const;
    // Reads every waiting datagram; their bytes together.
    int64_t drainBytes() const;

    // A CONNECT as a compatible client with the name, then serviceServer
    // and a wait, a few times, until the server's ACCEPT is here; a
    // CHALLENGE on the way is answered. True with uid and serverUID set.
    bool join(const NetAddress& server, const std::wstring& name, const std::function<void()>& serviceServer);
    // One datagram of the server during a join: a CHALLENGE is answered with
    // the CONNECT and its cookie; an ACCEPT that echoes NONCE sets uid,
    // serverUID and sessionKey. True for that ACCEPT.
    bool takeJoinAnswer(const Bytes& datagram, const NetAddress& server, const std::wstring& name);
    // The datagram is a DISCONNECT.
    static bool isDisconnect(const Bytes& datagram);
    // After join: a DISCONNECT of this peer's node, keyed with its session
    // key as a host sends it (the checksum of the bytes before it).
    Bytes leave() const;

    // A sequenced datagram as a host sends it: the sender's UID, the
    // sequence (the last fragment of its payload), the acknowledgement and
    // the payload in one chunk; bCorruptCrc spoils the chunk's checksum. With
    // a key the checksum is keyed (MD5 of the key's 16 bytes, the header
    // before the checksum and the payload: its first 4 bytes), else it is
    // the payload's CRC-32. bMoreFragments: the payload is a fragment that
    // more follow.
    static Bytes sequenced(uint32_t senderUID, int32_t sequence, int32_t ack, const Bytes& payload,
                           bool bCorruptCrc = false, const uint32_t* key = nullptr, bool bMoreFragments = false);
    // The same from this peer: its UID, keyed with its session key.
    Bytes own(int32_t sequence, int32_t ack, const Bytes& payload, bool bMoreFragments = false) const;
    // A CONNECT with its fields and the nonce, and the echoed cookie when
    // there is one.
    static Bytes connect(const std::wstring& identity, double version, const std::wstring& name,
                         const uint32_t* cookie = nullptr, uint32_t nonce = NONCE);
    // A CHALLENGE with the cookie and, given one, the echoed nonce.
    static Bytes challenge(uint32_t cookie, const uint32_t* nonce = nullptr);
    // A connection-level datagram: the marker, the type, then the fields.
    static Bytes special(uint32_t type, const std::function<void(Packet&)>& fields = nullptr);

private:
    int socketFd = -1;
};
