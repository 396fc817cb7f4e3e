#pragma once
// The flamethrower satellite's flame: unseen, it travels 400 units straight
// ahead in half a second, growing from radius 16 to 32. Every 0.045 s the
// server hits every enemy circle it overlaps at once, with damage falling
// from 700 to 100 over its path (the hit ends it), and every tick it marks
// the enemy shots it touches for deletion.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "fx/InterpolatedVector.h"
#include "game/projectiles/Bullet.h"

class Packet;
class PlayerInfo;

class BulletFlamethrower : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // Half a second end to end.
    static constexpr float REACH = 400.0f;

    InterpolatedVector flight{1, true, 2.0f};
    double hitTimer = 0.0;
    double hitInterval = 0.045;

    BulletFlamethrower();
    ~BulletFlamethrower() override = default;

    // Radius and damage at a progress of the path.
    static float radiusAt(float progress);
    static int32_t damageAt(float progress);

    // Every peer flies; the server hits, ends the flame and sweeps enemy shots.
    void tick(double time, double delta) override;
    // Bullet's state, then the path.
    void netSerializeState(Packet& packet) override;

    // Sender of local_construct on every peer; z does not travel.
    void construct(PlayerInfo* owner, const Vector& where, float z, float angle);
    // Owner, heading, and the path from the point 400 units along it. A
    // peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, PlayerInfo* owner, Vector where, float angle);
    // Sender and handler: the damage of the next hit.
    void setDamage(int32_t amount);
    void local_setDamage(int32_t amount);

private:
    void server_tick(double delta, float progress, float radius);
};
