#pragma once
// A peer that writes the host's datagrams by hand on a UDP socket of its own
// at 127.0.0.1 (a port the system chooses), to play a broken or hostile peer
// against a host on a real connection: it joins with a CONNECT (and the
// cookie of the server's CHALLENGE), then sends whatever the test builds (any sequence, acknowledgement or CRC, any
// connection-level datagram, junk).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/NetAddress.h"

class Packet;

class HostilePeer {
public:
    using Bytes = std::vector<uint8_t>;

    // Where its datagrams come from.
    NetAddress address;
    // After join: the host UID the server gave it, and the server's.
    uint32_t uid = 0;
    uint32_t serverUID = 0;

    HostilePeer();
    ~HostilePeer();
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    bool isOpen() const { return socketFd >= 0; }
    void send(const Bytes& datagram, const NetAddress& to) const;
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

    // A sequenced datagram as a host sends it: the sender's UID, the
    // sequence (the last fragment of its payload), the acknowledgement and
    // the payload in one chunk; bCorruptCrc spoils the chunk's CRC.
    static Bytes sequenced(uint32_t senderUID, int32_t sequence, int32_t ack, const Bytes& payload,
                           bool bCorruptCrc = false);
    // A CONNECT with its fields, and the echoed cookie when there is one.
    static Bytes connect(const std::wstring& identity, double version, const std::wstring& name,
                         const uint32_t* cookie = nullptr);
    // A connection-level datagram: the marker, the type, then the fields.
    static Bytes special(uint32_t type, const std::function<void(Packet&)>& fields = nullptr);

private:
    int socketFd = -1;
};
