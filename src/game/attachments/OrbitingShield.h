#pragma once
// What the two shields share: an add-on that circles its owner's ship at a
// radius and an angular speed, stops enemy projectiles with a circle in the
// players' circle list, and is removed by the server when it touches an
// enemy circle (the enemy is not hurt). Each peer turns the orbit itself;
// the server corrects the clients' angle every 100th network tick.
//
// Not a registered class: each kind registers itself with Addon as its
// parent and declares its own records, which name these handlers.
#include "game/attachments/Addon.h"

class CollisionCircle;
class Packet;

class OrbitingShield : public Addon {
public:
    // Distance from the ship's position.
    float orbitRadius = 0.0f;
    // Radians per second; negative turns clockwise.
    float angularSpeed = 0.0f;
    // Added to orbitAngle for the place and the facing.
    float angleOffset = 0.0f;
    // 0 <= orbitAngle < 2 pi.
    float orbitAngle = 0.0f;

    ~OrbitingShield() override = default;

    // The orbit on every peer, then the server's correction and crash test.
    void tick(double time, double delta) override;
    // GameObject's state, then angularSpeed, orbitAngle, angleOffset and
    // orbitRadius as halves.
    void netSerializeState(Packet& packet) override;
    // The circles join the players' circle list.
    void netPostReplicate() override;
    // The server removes the shield; nothing is damaged.
    void local_onCrash(ReceivedPacket* from, CollisionCircle* ownCircle, CollisionCircle* otherCircle) override;
    // Handler of the kinds' angle update.
    void local_setOrbitAngle(float angle) { orbitAngle = angle; }

    // angle + speed x delta, wrapped into [0, 2 pi).
    static float advanceOrbitAngle(float angle, float speed, double delta);

protected:
    OrbitingShield() = default;

    // The first step of the kinds' construct calls: owner and orbit.
    void constructOrbit(PlayerInfo* owner, float radius, float speed, float offset);
    // Added to the orbit angle for the rotation.
    virtual float facingOffset() const = 0;
    // Sends the kind's angle update with orbitAngle.
    virtual void sendOrbitAngle() = 0;
};
