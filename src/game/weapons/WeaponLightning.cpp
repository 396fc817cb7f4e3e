/*
 * Describes the lightning's beams as a table by level and hands it to WeaponContinuous to build
 * them. The constructor sets only type, pace and heat; the beams come with local_setPowerLevel.
 * When the second beam arrives at level 6, the row's first two values drop from 390 and 1.0 to 245
 * and 0.6, then climb again.
 */
#include "game/weapons/WeaponLightning.h"

#include "engine/gfx/MathConstants.h"
#include "game/projectiles/OutletLightning.h"
#include "game/weapons/WeaponLightningRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponLightning, 0x5a7f79ceu, OQA_PARENT(WeaponContinuous), OQA_LINK_FACTORY(WeaponLightning))

namespace {

using LightningPlace = WeaponContinuous::BeamPlace;
// The pair diverging by pi/32 each, negative side first; from level 20
// further back and apart.
constexpr LightningPlace PAIR_NEG = {10.0f, -10.0f, -PI / 32.0f};
constexpr LightningPlace PAIR_POS = {10.0f, 10.0f, PI / 32.0f};
// Against the front pair these sit 25 units further back and 36 apart instead of 20, at the same
// angle of about 5.6 degrees a side.
constexpr LightningPlace BACK_NEG = {-15.0f, -18.0f, -PI / 32.0f};
constexpr LightningPlace BACK_POS = {-15.0f, 18.0f, PI / 32.0f};

// Levels 0 to 9, then 10 to 19, then 20 and up.
constexpr WeaponContinuous::BeamRow LIGHTNING_ROWS[] = {
    {40, 0.5f, 1, {WeaponContinuous::AHEAD}},
    {90, 0.6f, 1, {WeaponContinuous::AHEAD}},
    {150, 0.7f, 1, {WeaponContinuous::AHEAD}},
    {220, 0.8f, 1, {WeaponContinuous::AHEAD}},
    {300, 0.9f, 1, {WeaponContinuous::AHEAD}},
    {390, 1.0f, 1, {WeaponContinuous::AHEAD}},
    {245, 0.6f, 2, {PAIR_NEG, PAIR_POS}},
    {300, 0.7f, 2, {PAIR_NEG, PAIR_POS}},
    {360, 0.8f, 2, {PAIR_NEG, PAIR_POS}},
    {425, 0.9f, 2, {PAIR_NEG, PAIR_POS}},
    {495, 1.0f, 2, {PAIR_NEG, PAIR_POS}},
    {500, 1.0f, 3, {WeaponContinuous::AHEAD, BACK_NEG, BACK_POS}},
};

}  // namespace

WeaponLightning::WeaponLightning() {
    weaponType = TYPE;
    fireInterval = 0.17;
    heatPerShot = 0.085f;
}

void WeaponLightning::local_setPowerLevel(int32_t level) {
    Weapon::local_setPowerLevel(level);
    // rebuildBeams is given no level, so the base must have stored the new one first. The cast
    // makes the lambda return the base pointer instead of OutletLightning.
    rebuildBeams(LIGHTNING_ROWS, PI / 16.0f, [] { return static_cast<OutletContinuous*>(new OutletLightning()); });
}
