#pragma once
// A local game (server and client) for the guns that fire bullets (the
// point-like shots of the ion, neutron and fork, the fast ones of the
// gatling, machine gun and corn, the swarm's missiles): the ship in play
// facing up with the data set's resources, a weapon installed by type and
// level, the shots of the player-bullet layer, and a shot described as its
// pattern: one line per shot, "Class x y turn", the offset in the ship's
// frame and the turn from the heading in steps of pi/64, both rounded to
// whole numbers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "support/ShipGame.h"

class Bullet;
class Weapon;

class PointGunGame : public ShipGame {
public:
    PointGunGame();

    // Installs the weapon type at the level on every peer.
    void install(int32_t type, int32_t level);
    Weapon* serverGun() const;
    Weapon* clientGun(GameClient* which = nullptr) const;
    // The live bullets of the player-bullet layer on a role, in layer order.
    static std::vector<Bullet*> bulletsOn(NetRole* role);
    // The server fires once between frames; the shots it made, in order.
    std::vector<Bullet*> fireOnServer();
    // One shot from that exact position and angle (not rounded as the fire
    // record rounds them), run on the server and then on the client as a
    // record that runs on both would run; the server's shots, in order.
    std::vector<Bullet*> fireExactly(const Vector& position, float angle);
    // The fire position and angle as the fire record carries them.
    Vector firePosition() const;
    float fireAngle() const;
    // The shots as pattern lines from the position and angle.
    static std::string describe(const std::vector<Bullet*>& shots, const Vector& at, float angle);
    // The server's next shot as pattern lines, from the position and angle
    // the fire record carries.
    std::string fireAndDescribe();
    // Every server bullet's twin on the role is of its class with the same
    // position, heading (and an ion shot's speed) to the bit.
    testing::AssertionResult bulletsAlikeOn(NetRole* role) const;
    // The same for these server bullets only.
    static testing::AssertionResult bulletsAlikeOn(NetRole* role, const std::vector<Bullet*>& onServer);
};
