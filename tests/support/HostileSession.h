#pragma once
// A game over real sockets at loopback addresses, ticked one frame at a time
// on the rig's fake clock: the server, a real player's client at 127.0.0.1
// (whose player sends its controls every frame), and a hostile peer joined
// from an address of its own, whose player sends its controls every frame
// besides what the test sends. It measures what an attack costs: the log's
// growth, the longest frame of the server and of the client (processor time),
// whether the real player is still in and whether the peer was dropped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "support/HostilePeer.h"
#include "support/NetworkRig.h"

class PlayerInfo;

class HostileSession {
public:
    using Bytes = HostilePeer::Bytes;

    NetworkRig net{false};
    LocalGameRoles roles;
    std::unique_ptr<HostilePeer> peer;
    double time = 0;
    // The longest frame since resetMeasures, in seconds of processor time.
    double longestServerFrame = 0;
    double longestClientFrame = 0;

    HostileSession();
    ~HostileSession();
    HostileSession(const HostileSession&) = delete;
    HostileSession& operator=(const HostileSession&) = delete;

    // The real player in, then the peer joined from 127.0.0.<last>; false
    // when either did not get in. Again after the peer was dropped: a new
    // peer, from the address given.
    bool joinPlayer();
    bool joinPeer(uint8_t last);
    void frame();
    // Frames until the condition holds, at most `frames`; whether it did.
    bool frameUntil(const std::function<bool()>& done, int frames);

    // The payload as the peer's next sequenced datagram; in fragments of the
    // size (the last one shorter), each its own sequenced datagram, the last
    // one ending the payload unless told.
    void send(const Bytes& payload);
    void sendFragments(const Bytes& payload, size_t fragment, bool bEnds = true);
    // Whether the peer's player sends its controls every frame (it does
    // unless told).
    bool bPeerPlays = true;

    // On the server: the player records of the peer and of the real player.
    PlayerInfo* peerRecord() const;
    PlayerInfo* playerRecord() const;
    // The real player's client has its node and has not left, and the server
    // still has its node.
    bool playerIn() const;
    // The server still has the peer's node.
    bool peerIn() const;
    size_t logSize() const;
    void resetMeasures();

private:
    int32_t sequence = 0;
    // The payload of the peer's player's controls, sent every frame.
    Bytes controls;
};
