#pragma once
// The laser's game (LaserGame.h) for the beam weapons and their outlets: a
// weapon installed by type and level, its live beam outlets on a role, bare
// or owned beam outlets made on the server, and what the beams show.
#include <cstdint>
#include <vector>

#include "LaserGame.h"

class OutletContinuous;
class Weapon;

class BeamGame : public LaserGame {
public:
    // Installs the weapon type at the level on every peer.
    void installKind(int32_t type, int32_t level);
    Weapon* serverWeapon() const;
    Weapon* clientWeapon() const;
    // The weapon's live beam outlets, in child order.
    static std::vector<OutletContinuous*> beamsOf(const Weapon* weapon);
    enum BeamKind { CRAZY, LIGHTNING, PLASMA, BASE };
    // A new outlet of the kind.
    static OutletContinuous* makeBeam(int kind);
    // An outlet of the kind made on the server in the creation order into
    // the player-bullet layer, constructed for the player at the offset
    // along the angle offset with that cone, damage and power; the client
    // has it after two frames.
    OutletContinuous* beam(int kind, const Vector& offset, float angleOffset, float coneWidth,
                           int32_t damage, float power);
    // The glint effects of a role's front effects layer.
    static int glintsOn(NetRole* role);
};
