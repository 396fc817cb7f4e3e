#pragma once
// What the launched chick and chicken share: a straight flight at a constant
// speed that spins and sheds feathers on clients, the server's hit on the
// first player-side circle touched and its removal out of sight, and the
// launch cry. Each class holds one and names its kind.
#include <cstdint>

#include "engine/core/math/Vector.h"

class Bullet;
class Packet;
class ReceivedPacket;

struct LaunchedKind {
    const wchar_t* cries;
    // Reach beyond a circle's radius.
    float hitReach;
    // One feather check in `featherOdds` sheds feathers.
    uint32_t featherOdds;
    int featherType;
};

class LaunchedFlight {
public:
    // Seconds since the last feather check.
    double featherTimer = 0.0;
    // Seconds between feather checks.
    double featherInterval = 0.05;
    // World units per second.
    float speed = 0.0f;
    // Radians per second about z, 2 pi to 4 pi either way; this peer's own.
    float spinRate = 0.0f;

    LaunchedFlight();

    // No owner, place, heading, speed; clients hear a cry of the kind. A
    // peer's non-finite number is malformed.
    void construct(ReceivedPacket* from, Bullet* bird, const LaunchedKind& kind, Vector where, float angle,
                   float newSpeed);
    void tick(Bullet* bird, const LaunchedKind& kind, double delta);
    // The speed as a half; a peer's non-finite speed marks the packet malformed.
    void serialize(Packet& packet);

private:
    void shedFeathers(Bullet* bird, const LaunchedKind& kind, double delta);
};
