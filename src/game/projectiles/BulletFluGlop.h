#pragma once
// The flu gun satellite's glop: it flies straight on, hits the first enemy
// circle within 20 units and bursts, on the server into a shock wave (700
// falling to 100 over a radius of 250 in one second) when it has an owner,
// on clients into a yellow-green ring and a splash.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class Packet;
class PlayerInfo;
class Texture;

class BulletFluGlop : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // "bulletFluGlop"; none without resources.
    Texture* pFrames = nullptr;
    // World units per second along the heading.
    float speed = 0.0f;
    // 0 to 1; this peer's own.
    float animPhase = 0.0f;

    BulletFluGlop();
    ~BulletFluGlop() override = default;

    void tick(double time, double delta) override;
    // Bullet's state, then the speed as a half.
    void netSerializeState(Packet& packet) override;
    // The hit, then the burst.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;

    // Sender of local_construct on every peer; z does not travel.
    void construct(PlayerInfo* owner, const Vector& where, float z, float angle, float newSpeed);
    // Owner, place, heading and turn, speed. A peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, PlayerInfo* owner, Vector where, float angle, float newSpeed);
};
