#pragma once
// A chicken flung as a projectile: it cries as it is launched, flies straight
// at a constant speed while it spins and sheds feathers, hurts the first
// player-side circle it touches and goes when out of sight. Nothing in the
// game launches one; a peer may make it by class ID.
#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/LaunchedFlight.h"

class Packet;

class BulletLaunchRazizor : public Bullet {
    OQA_DECLARE_CLASS();

public:
    LaunchedFlight flight;

    // The skin "razizorLaunch:0".
    BulletLaunchRazizor();
    ~BulletLaunchRazizor() override = default;

    void tick(double time, double delta) override;
    // GameObject's state, then the speed as a half.
    void netSerializeState(Packet& packet) override;

    // Sender of local_construct on every peer; z does not travel.
    void construct(const Vector& where, float z, float angle, float newSpeed);
    virtual void local_construct(ReceivedPacket* from, Vector where, float angle, float newSpeed);

    // Its cry, reach, feather odds and feather kind.
    static const LaunchedKind KIND;
};
