/*
 * Gives the plasma gun its figures and, at every level change, has the shared beam code build its
 * outlets again. The twelve table rows go to rebuildBeams together with a factory, so the beam
 * data and the outlet class stay here.
 */
#include "game/weapons/WeaponPlasma.h"

#include "engine/gfx/MathConstants.h"
#include "game/projectiles/OutletPlasma.h"
#include "game/weapons/WeaponPlasmaRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponPlasma, 0x05424628u, OQA_PARENT(WeaponContinuous), OQA_LINK_FACTORY(WeaponPlasma))

namespace {

// Levels 0 to 9, then 10 to 19, then 20 and up.
constexpr WeaponContinuous::BeamRow PLASMA_ROWS[] = {
    {200, 0.3f, 1, {WeaponContinuous::AHEAD}},   {400, 0.4f, 1, {WeaponContinuous::AHEAD}},   {550, 0.5f, 1, {WeaponContinuous::AHEAD}},   {700, 0.6f, 1, {WeaponContinuous::AHEAD}},
    {800, 0.7f, 1, {WeaponContinuous::AHEAD}},   {900, 0.75f, 1, {WeaponContinuous::AHEAD}},  {1000, 0.8f, 1, {WeaponContinuous::AHEAD}},  {1100, 0.85f, 1, {WeaponContinuous::AHEAD}},
    {1200, 0.9f, 1, {WeaponContinuous::AHEAD}},  {1300, 0.95f, 1, {WeaponContinuous::AHEAD}}, {1400, 1.0f, 1, {WeaponContinuous::AHEAD}},  {1600, 1.25f, 1, {WeaponContinuous::AHEAD}},
};

}  // namespace

WeaponPlasma::WeaponPlasma() {
    weaponType = TYPE;
    fireInterval = 0.2;
    heatPerShot = 0.13f;
}

void WeaponPlasma::local_setPowerLevel(int32_t level) {
    Weapon::local_setPowerLevel(level);
    // The base call comes first, as in the other weapons' level setters. The cast gives the lambda
    // the return type OutletContinuous*, so the shared code handles the new OutletPlasma through
    // its base class.
    rebuildBeams(PLASMA_ROWS, PI / 8.0f, [] { return static_cast<OutletContinuous*>(new OutletPlasma()); });
}
