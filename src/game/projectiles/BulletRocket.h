#pragma once
// The rocket satellite's rocket: it flies straight on with an exhaust trail
// and hits the first enemy circle within 20 units. Its hit wipes out every
// enemy shot in play on every peer and bursts, on the server into a large
// shock wave (1000 falling to 100 over a radius of 1000 in two seconds) when
// it has an owner, on clients into three rings, a camera shake and a bang.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/effects/ExhaustEmitter.h"
#include "game/projectiles/Bullet.h"

class Packet;
class PlayerInfo;
class Texture;

class BulletRocket : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // "satelliteRocket"; none without resources.
    Texture* pFrames = nullptr;
    ExhaustEmitter exhaust{20};
    // World units per second along the heading.
    float speed = 0.0f;
    // 0 to 1, four cycles a second; this peer's own.
    float animPhase = 0.0f;

    BulletRocket();
    ~BulletRocket() override = default;

    void tick(double time, double delta) override;
    // The exhaust, then the rocket.
    void render() override;
    // Bullet's state, then the speed as a half.
    void netSerializeState(Packet& packet) override;
    // The hit, the enemy shots gone, then the burst.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;

    // Sender of local_construct on every peer; z does not travel.
    void construct(PlayerInfo* owner, const Vector& where, float z, float angle, float newSpeed);
    // Owner, place, heading and turn, speed. A peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, PlayerInfo* owner, Vector where, float angle, float newSpeed);
};
