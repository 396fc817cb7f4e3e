/*
 * Sets up a one-beam weapon whose fire rate and heat cost are fixed at construction; here the
 * level changes only the beam. The inherited rebuild swaps the outlet for one made from the
 * table's row.
 */
#include "game/weapons/WeaponCrazy.h"

#include "engine/gfx/MathConstants.h"
#include "game/projectiles/OutletCrazyBeam.h"
#include "game/weapons/WeaponCrazyRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponCrazy, 0xd0b53593u, OQA_PARENT(WeaponContinuous), OQA_LINK_FACTORY(WeaponCrazy))

namespace {

// Levels 0 to 9, then 10 to 19, then 20 and up.
constexpr WeaponContinuous::BeamRow CRAZY_ROWS[] = {
    {200, 0.3f, 1, {WeaponContinuous::AHEAD}},  {240, 0.4f, 1, {WeaponContinuous::AHEAD}},  {280, 0.5f, 1, {WeaponContinuous::AHEAD}},  {320, 0.6f, 1, {WeaponContinuous::AHEAD}},
    {360, 0.7f, 1, {WeaponContinuous::AHEAD}},  {400, 0.75f, 1, {WeaponContinuous::AHEAD}}, {440, 0.8f, 1, {WeaponContinuous::AHEAD}},  {480, 0.85f, 1, {WeaponContinuous::AHEAD}},
    {520, 0.9f, 1, {WeaponContinuous::AHEAD}},  {560, 0.95f, 1, {WeaponContinuous::AHEAD}}, {600, 1.0f, 1, {WeaponContinuous::AHEAD}},  {650, 1.1f, 1, {WeaponContinuous::AHEAD}},
};

}  // namespace

WeaponCrazy::WeaponCrazy() {
    weaponType = TYPE;
    // Ten shots a second at 0.055 each cost about 0.55 heat per second of a burst.
    fireInterval = 0.1;
    heatPerShot = 0.055f;
}

void WeaponCrazy::local_setPowerLevel(int32_t level) {
    Weapon::local_setPowerLevel(level);
    // Must follow the base call, because the rebuild reads the stored powerLevel: level 12 picks
    // row 10, damage 600 and power 1.0.
    rebuildBeams(CRAZY_ROWS, PI / 8.0f, [] { return static_cast<OutletContinuous*>(new OutletCrazyBeam()); });
}
