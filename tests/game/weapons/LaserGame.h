#pragma once
// A ship game (support/ShipGame.h) for the laser and its outlets: the ship
// in play, facing up, with the data set's resources; enemies with one circle
// made on the server; outlets made by hand; and what the peers show and count.
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "support/ShipGame.h"

class LaserVisual;
class OutletLaser;
class ProbeEnemy;
class WeaponLaser;

class LaserGame : public ShipGame {
public:
    LaserGame();

    // The laser at that level on every peer.
    void install(int32_t level);
    WeaponLaser* serverLaser() const;
    WeaponLaser* clientLaser() const;
    // An enemy of many hit points with one circle of the radius at the
    // point (passive or not), made on the server; the client has it after
    // two frames, its circle where it is.
    ProbeEnemy* target(const Vector& where, float radius, bool bPassive = false);
    // An outlet of the kind made on the server in the creation order into
    // the player-bullet layer, owned by the player (or by no one) at the
    // offset and angle offset; the client has it after two frames.
    OutletLaser* outlet(OutletLaser* made, const Vector& offset, float angleOffset, bool bOwned = true);
    // The live laser pictures of a role's weapon-effect layer, in layer order.
    static std::vector<LaserVisual*> lasersOn(NetRole* role);
    // The wave's shots fired and impacted on a role.
    static int32_t shotsFired(NetRole* role);
    static int32_t shotsImpacted(NetRole* role);
};
