/*
 * Works through beam outlets held as the weapon's children. A burst's start and end go out as
 * records whose handlers switch the outlets, while a shot is handed to them directly. A level
 * change replaces them from a table row.
 */
#include "game/weapons/WeaponContinuous.h"

#include "game/framework/CreateInOrder.h"
#include "game/projectiles/OutletContinuous.h"
#include "game/weapons/WeaponContinuousRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponContinuous, 0x38dfc6c1u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponContinuous))

void WeaponContinuous::fire() {
    forEachLive<OutletContinuous>([](OutletContinuous* outlet) { outlet->server_onFire(true); });
    kickBack(-8.0f, 4.0f);
}

void WeaponContinuous::startFiring() { WeaponContinuousStartFiringRPC::send(this); }

void WeaponContinuous::stopFiring() { WeaponContinuousStopFiringRPC::send(this); }

void WeaponContinuous::local_startFiring() {
    forEachLive<OutletContinuous>([](OutletContinuous* outlet) { outlet->setFiring(true); });
}

void WeaponContinuous::local_stopFiring() {
    forEachLive<OutletContinuous>([](OutletContinuous* outlet) { outlet->setFiring(false); });
}

void WeaponContinuous::rebuildBeams(const BeamRow* rows, float coneWidth, OutletContinuous* (*makeOutlet)()) {
    // Deleting comes before the level check, so a negative level leaves the weapon without
    // outlets.
    deleteChildren();
    if (powerLevel < 0) return;
    // The caller's table needs twelve rows, as levelRow gives 0 to 11: level 7 reads row 7, level
    // 15 row 10, level 25 row 11.
    const BeamRow& row = rows[levelRow(powerLevel)];
    for (int i = 0; i < row.count; ++i) {
        const BeamPlace& place = row.places[i];
        createInOrder<OutletContinuous>(makeOutlet(), this, [&](OutletContinuous* outlet) {
            outlet->construct(ownerInfo(), row.damage, Vector(place.x, place.y, 0.0f), 0.0f, place.angleOffset,
                              coneWidth, row.power);
        });
    }
}
