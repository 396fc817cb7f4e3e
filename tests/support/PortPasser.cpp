/*
 * Runs a ring of sockets that pass one game seat among themselves. The constructor asks from each
 * port once; after that, step first reads the answers, which update the cookies and the seated
 * port, and then sends according to that new state.
 */
#include "support/PortPasser.h"

#include <algorithm>

#include "engine/net/NetHost.h"

PortPasser::PortPasser(uint32_t ip, const NetAddress& server) {
    const HostilePeer::Bytes ask = HostilePeer::connect(L"QV5demo", 5.05, L"Passer");
    for (int i = 0; i < PORTS; ++i) {
        ports.push_back(std::make_unique<HostilePeer>(ip));
        cookies.push_back(0);
        ports.back()->send(ask, server);
    }
}

bool PortPasser::isOpen() const {
    return std::all_of(ports.begin(), ports.end(), [](const auto& port) { return port->isOpen(); });
}

bool PortPasser::challengeCookie(const HostilePeer::Bytes& datagram, uint32_t* cookie) {
    const HostilePeer::Bytes head = {0xFB, 0xFC, 0xFD, 0xFE, static_cast<uint8_t>(NetHost::CHALLENGE), 0, 0, 0};
    // The size test comes first, since the comparison and the cookie read twelve bytes. The cookie
    // is stored low byte first: 01 02 00 00 gives 513.
    if (datagram.size() < 12 || !std::equal(head.begin(), head.end(), datagram.begin())) return false;
    *cookie = uint32_t{datagram[8]} | uint32_t{datagram[9]} << 8 | uint32_t{datagram[10]} << 16 |
              uint32_t{datagram[11]} << 24;
    return true;
}

void PortPasser::step(const NetAddress& server, double now) {
    for (int i = 0; i < PORTS; ++i) {
        HostilePeer::Bytes datagram;
        while (ports[i]->receive(&datagram)) {
            uint32_t cookie = 0;
            if (challengeCookie(datagram, &cookie)) {
                // A later challenge replaces the port's cookie; 0 stands for none yet.
                cookies[i] = cookie;
            } else if (i == seated && HostilePeer::isDisconnect(datagram)) {
                seated = -1;
            } else if (ports[i]->takeJoinAnswer(datagram, server, L"Passer")) {
                seated = i;
                lastAccept = now;
                lastSent = now;
                // A new seat counts from the start, so its first keep-alive carries 1, a second
                // after the ACCEPT.
                sequence = 0;
            }
        }
    }
    if (seated < 0 || now >= lastAccept + PASSAFTER) {
        for (int sent = 0; sent < CONNECTSPERSTEP; ++sent) {
            next = (next + 1) % PORTS;
            // A skipped port still uses up one of the ten tries, so a step may send fewer. The
            // ring position is kept: from 0, one step tries ports 1 to 10 and the next 11 to 20.
            if (next == seated || !cookies[next]) continue;
            ports[next]->send(HostilePeer::connect(L"QV5demo", 5.05, L"Passer", &cookies[next]), server);
        }
    }
    if (seated >= 0 && now >= lastSent + 1.0) {
        ports[seated]->send(ports[seated]->own(++sequence, 0, {}), server);
        lastSent = now;
    }
}
