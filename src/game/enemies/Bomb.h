#pragma once
// A bomb with a sparkling fuse that flies in a formation. It has little
// armour; shot by a player it bursts into a shock wave that hurts the
// enemies around it for that player, so bombs set each other off.
#include "game/enemies/Enemy.h"

class Packet;

class Bomb : public Enemy {
    OQA_DECLARE_CLASS();

public:
    // Seconds since the last fuse glint (clients), and between glints.
    double glintTimer = 0.0;
    double glintInterval = 0.05;
    // Of the shock wave and of the ring.
    float blastRadius = 0.0f;

    // The fuse tip in the bomb's own units.
    static constexpr float FUSE_TIP_X = 20.0f;
    static constexpr float FUSE_TIP_Y = 5.0f;

    Bomb();
    ~Bomb() override = default;

    // Sends the set-up to every peer and runs it here; the radius travels as a half float.
    void construct(float newBlastRadius);
    // The base's set-up, 10 hit points, a tilt of this peer's own and the circle.
    // A peer's non-finite radius is malformed.
    virtual void local_construct(ReceivedPacket* from, float newBlastRadius);
    // On the path keeping the tilt; clients: a glint from the fuse each interval.
    void tick(double time, double delta) override;
    // The base's death; the server's shock wave for the killer's player; the
    // clients' ring and bang.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Enemy's state, then the radius (half). A peer's non-finite radius is malformed.
    void netSerializeState(Packet& packet) override;

    // The tilt about z for a draw r in [0, 1): up to 45 degrees either way.
    static float tiltFor(float r);
};
