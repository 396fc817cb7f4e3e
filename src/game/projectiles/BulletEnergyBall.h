#pragma once
// A glowing ball that ploughs straight through the players' side: the server
// hurts every player-side circle it overlaps on every tick (it never dies on
// a hit) and removes it once out of sight. What shows is a white sun with an
// orange corona that ripples sixteen times as fast as a sun's.
#include <cstdint>
#include <memory>

#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class Packet;
class SunGlow;

class BulletEnergyBall : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // What is drawn; it follows the ball. Held here rather than as a child,
    // so that the tree that peers copy holds the ball alone.
    std::unique_ptr<SunGlow> glow;
    // World units per second.
    float speed = 0.0f;
    // Uniform scale, applied after replication.
    float uniformScale = 1.0f;

    // The skin "sun:0" at scale 1.25; no death on a hit.
    BulletEnergyBall();
    ~BulletEnergyBall() override;

    // Every peer flies and ripples the glow. Server: the first live circle
    // touched, then removal once out of sight.
    void tick(double time, double delta) override;
    // The glow only.
    void render() override;
    // GameObject's state, speed and scale as halves, the colour packed. A
    // peer's non-finite speed or scale marks the packet malformed.
    void netSerializeState(Packet& packet) override;
    // The uniform scale.
    void netPostReplicate() override;

    // Sender of local_construct on every peer; colour is 0xAARRGGBB; z does
    // not travel (0 everywhere).
    void construct(uint32_t colour, const Vector& where, float z, float angle, float newSpeed, float newScale);
    // No owner, place, heading and turn, speed, scale and the colour with
    // red and blue exchanged. A peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, uint32_t colour, Vector where, float angle, float newSpeed,
                                 float newScale);

private:
    void followGlow();
};
