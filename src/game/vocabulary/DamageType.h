#pragma once
// The damage-type bits a damage source passes to takeDamage; a target's
// immune, resistant and vulnerable masks are sets of them. Enemy projectiles,
// eggs and the super weapons' blasts deal type 0.
#include <cstdint>

enum DamageType : int32_t {
    // A ship crashing into an enemy, both ways.
    DAMAGE_CRASH = 0x01,
    // Ion and gatling shots, laser outlets, flamethrower and rocket ammunition.
    DAMAGE_FIRE = 0x02,
    // The lightning outlet and the fences' arcs.
    DAMAGE_LIGHTNING = 0x04,
    // Neutron, hyper-gun and swarm shots, the plasma outlet.
    DAMAGE_NEUTRON = 0x08,
    // The crazy-beam outlet.
    DAMAGE_CRAZY = 0x10,
    // A bomb's shock wave.
    DAMAGE_BLAST = 0x20,
    // Fork, machine-gun and micro-gun shots, the uzi outlet.
    DAMAGE_BULLET = 0x40,
    // Corn shots and flu glop.
    DAMAGE_CORN = 0x80,
    // A corn cob bursting from its own heat.
    DAMAGE_HEAT = 0x100,
};
