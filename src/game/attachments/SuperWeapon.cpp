#include "game/attachments/SuperWeapon.h"

#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/HalfPrecision.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/attachments/SuperWeaponRPCs.h"
#include "game/framework/PlayerShip.h"

OQA_IMPLEMENT_HASHED_CLASS(SuperWeapon, hashClassName(L"SuperWeapon"), OQA_PARENT(GameObject),
                           OQA_LINK_FACTORY(SuperWeapon))

void SuperWeapon::tick(double time, double delta) {
    GameObject::tick(time, delta);
    serverOnly([&] {
        // A press of the button, a ship in play and a missile in stock;
        // without an owner or a ship nothing fires.
        PlayerInfo* owner = playerOwner.get();
        PlayerShip* ship = owner ? owner->getShip() : nullptr;
        if (!ship || !ship->isReadyToFire(false) || !owner->controls.bMissilePressed || owner->missiles <= 0) return;
        PlayerInfoSetMissilesRPC::send(owner, owner->missiles - 1);
        // The record carries halves: the server launches from what the clients read.
        SuperWeaponFireRPC::send(this, asHalfVector2(ship->position), asHalf(ship->heading));
    });
}

void SuperWeapon::local_fire(Vector, float) {}
