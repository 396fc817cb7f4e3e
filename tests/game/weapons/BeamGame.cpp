/*
 * Puts beam weapons and single beam outlets into a local game and reads back what a role then
 * holds. Changes start on the server, through an install RPC or an outlet created in its
 * player-bullet layer. The queries walk a parent's child links and pick objects by dynamic type,
 * so they show the state at the moment of the call.
 */
#include "BeamGame.h"

#include "fx/GlintEffect.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/projectiles/OutletContinuous.h"
#include "game/projectiles/OutletCrazyBeam.h"
#include "game/projectiles/OutletLightning.h"
#include "game/projectiles/OutletPlasma.h"
#include "game/weapons/Weapon.h"

void BeamGame::installKind(int32_t type, int32_t level) {
    serverDoes([&] { PlayerObjectInstallWeaponRPC::send(serverShip(), type, level); });
}

Weapon* BeamGame::serverWeapon() const { return serverShip()->primaryWeapon.get(); }

Weapon* BeamGame::clientWeapon() const { return clientShip()->primaryWeapon.get(); }

std::vector<OutletContinuous*> BeamGame::beamsOf(const Weapon* weapon) {
    std::vector<OutletContinuous*> out;
    // The cast gives null for children of other classes, so isLive is asked only about outlets.
    for (BasicLink* l = weapon->firstChild; l; l = l->next)
        if (auto* o = dynamic_cast<OutletContinuous*>(static_cast<OqaBase*>(l)); o && isLive(o)) out.push_back(o);
    return out;
}

OutletContinuous* BeamGame::makeBeam(int kind) {
    switch (kind) {
        case CRAZY: return new OutletCrazyBeam();
        case LIGHTNING: return new OutletLightning();
        case PLASMA: return new OutletPlasma();
        // BASE lands here, and so does any int outside the enum: a mistaken kind gives a plain
        // outlet, not a failure.
        default: return new OutletContinuous();
    }
}

OutletContinuous* BeamGame::beam(int kind, const Vector& offset, float angleOffset, float coneWidth, int32_t damage,
                                 float power) {
    OutletContinuous* made = nullptr;
    // Made with the server current: it draws nothing.
    onServer([&] {
        made = createInOrder<OutletContinuous>(makeBeam(kind), controllerOf(server)->getLayer(LAYER_PLAYER_BULLETS),
                                        [&](OutletContinuous* o) {
                                            // construct takes damage first and power last, unlike
                                            // this method's own parameter order.
                                            o->construct(serverRecord(), damage, offset, 0.0f, angleOffset, coneWidth,
                                                         power);
                                        });
    });
    frame(2);
    return made;
}

// Counts by type alone, without the isLive test of beamsOf; an empty layer gives 0.
int BeamGame::glintsOn(NetRole* role) {
    int n = 0;
    for (BasicLink* l = controllerOf(role)->getLayer(LAYER_EFFECTS_FRONT)->firstChild; l; l = l->next)
        n += dynamic_cast<GlintEffect*>(static_cast<OqaBase*>(l)) != nullptr;
    return n;
}
