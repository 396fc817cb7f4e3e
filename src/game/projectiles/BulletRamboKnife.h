#pragma once
// A thrown knife: it flies straight at a constant speed, turned along its
// path. The server hurts the first player-side circle its blade (a segment
// of the skin's width along the flight) touches, even one its centre passes
// beside, and removes it on a hit or out of sight.
#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class Packet;

class BulletRamboKnife : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // World units per second.
    float speed = 0.0f;

    // The skin "specialForcesLimbs:4".
    BulletRamboKnife();
    ~BulletRamboKnife() override = default;

    void tick(double time, double delta) override;
    // GameObject's state, then the speed as a half. A peer's non-finite
    // speed marks the packet malformed.
    void netSerializeState(Packet& packet) override;

    // Sender of local_construct on every peer; z does not travel.
    void construct(const Vector& where, float z, float angle, float newSpeed);
    // No owner, place, heading and turn, speed. A peer's non-finite number
    // is malformed.
    virtual void local_construct(ReceivedPacket* from, Vector where, float angle, float newSpeed);
};
