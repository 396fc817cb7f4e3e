#pragma once
// Sockets of one loopback address that pass its seat in a game from port to
// port and never play: each port fetches its cookie ahead; while the address
// holds no seat, and from 2 s after its last ACCEPT, a CONNECT goes from
// fresh ports every 5 ms (ten a frame of 50 ms); the seated port keeps its
// node alive. Step it once a frame.
//
//   PortPasser passer(0x7F000002u, server);
//   while (...) { tickTheServer(); passer.step(server, now); }
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/NetAddress.h"
#include "support/HostilePeer.h"

class PortPasser {
public:
    static constexpr int PORTS = 24;
    // CONNECTs from fresh ports per step, and seconds after an ACCEPT until they go.
    static constexpr int CONNECTSPERSTEP = 10;
    static constexpr double PASSAFTER = 2.0;

    // The port that holds the address's seat; -1 while none does.
    int seated = -1;

    // Opens the ports at the address and sends a CONNECT from each, for its cookie.
    PortPasser(uint32_t ip, const NetAddress& server);
    bool isOpen() const;
    // The server's datagrams to every port, then the CONNECTs and the
    // seated port's keep-alive that are due at `now` (seconds).
    void step(const NetAddress& server, double now);

private:
    std::vector<std::unique_ptr<HostilePeer>> ports;
    std::vector<uint32_t> cookies;
    int next = 0;
    double lastAccept = -1e9;
    double lastSent = 0;
    int32_t sequence = 0;

    // The cookie of a CHALLENGE; false for any other datagram.
    static bool challengeCookie(const HostilePeer::Bytes& datagram, uint32_t* cookie);
};
