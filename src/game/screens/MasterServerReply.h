#pragma once
// One datagram from the master server, read with every length checked: an
// error reply (kind 0, a text), a registered reply (kind 2, the heartbeat
// interval as a float), a match reply (kind 3, a bit byte whose bit 0 says
// that this program hosts, the peer's IPv4 address and port, and the peer's
// place as three half floats) or a challenge (kind 5, a 4-byte cookie).
// Every reply ends with the ticket of the heartbeat it answers, as four raw
// bytes: the ticket is this program's nonce, so a reply that does not echo
// it was not written by a master server that saw the heartbeat. The master
// server is outside input: a reply that runs short, a text of 1,024 bytes or
// more, another kind, another ticket, or a match naming an address no game
// can be played with, is refused with a reason for the log, never fatal.
// Bytes after the ticket are left unread.
#include <cstdint>
#include <string>

#include "platform/NetAddress.h"

class Packet;

class MasterServerReply {
public:
    // Heartbeat intervals: until the first registered reply, and the range
    // a reply is held to.
    static constexpr double INITIALINTERVAL = 600.0;
    static constexpr double MININTERVAL = 1.0;
    static constexpr double MAXINTERVAL = 600.0;

    // MasterServerRequest::Kind; -1 before a kind was read.
    int32_t kind = -1;
    // Kind 0: the text with U+0000 to U+001F removed.
    std::wstring errorText;
    // Kind 2: the interval held to MININTERVAL..MAXINTERVAL; not finite
    // gives MAXINTERVAL.
    double interval = 0.0;
    // Kind 3.
    bool bHosting = false;
    NetAddress peerAddress;
    float peerLocation[3] = {0.0f, 0.0f, 0.0f};
    // Kind 5.
    uint32_t cookie = 0;
    // Why the datagram was refused; empty when it was read.
    std::wstring problem;

    // Reads from the packet's cursor (reading mode) a reply that echoes the
    // ticket. False, with the problem set, when the datagram is refused.
    bool read(Packet& packet, uint32_t ticket);

    static double clampInterval(float seconds);
    // Not 0.0.0.0, not port 0, not the broadcast address, not multicast:
    // probes and the game's connection would go there.
    static bool isUsablePeer(const NetAddress& address);
    static std::wstring removeControlCharacters(const std::wstring& text);

private:
    bool refuse(const std::wstring& why);
};
