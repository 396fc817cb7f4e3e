/*
 * Answers the weapon's fire call by launching one object, a mine or a missile, into the
 * player-bullet layer. The new object goes to createInOrder with a callback that sends its
 * construct record, which carries the owner and the launch position.
 */
#include "game/attachments/SuperWeaponDefault.h"

#include "app/Unlockable.h"
#include "engine/audio/Sound.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/attachments/SuperMine.h"
#include "game/attachments/SuperMineRPCs.h"
#include "game/attachments/SuperMissile.h"
#include "game/attachments/SuperMissileRPCs.h"
#include "game/attachments/SuperWeaponDefaultRPCs.h"
#include "game/framework/PlayerInfo.h"

OQA_IMPLEMENT_HASHED_CLASS(SuperWeaponDefault, hashClassName(L"SuperWeaponDefault"), OQA_PARENT(SuperWeapon),
                           OQA_LINK_FACTORY(SuperWeaponDefault))

void SuperWeaponDefault::local_fire(Vector position, float) {
    PlayerInfo* owner = playerOwner.get();
    // Both construct records need the owner. The missile was already taken from the stock in
    // SuperWeapon::tick.
    if (!owner) return;
    PlayField* pf = playField();
    OqaBase* layer = pf ? pf->getLayer(LAYER_PLAYER_BULLETS) : nullptr;

    // The mine, when the game's copy of the unlockables has the alternative.
    if (pf && pf->getUnlockables()[UNLOCKABLEALTERNATIVESUPER]) {
        createInOrder(new SuperMine(), layer, [&](SuperMine* mine) { SuperMineConstructRPC::send(mine, owner, position); });
        // Keeps the missile and its launch sound from following; the mine plays its own sound when
        // constructed.
        return;
    }

    // Otherwise the missile.
    createInOrder(new SuperMissile(), layer,
                  [&](SuperMissile* missile) { SuperMissileConstructRPC::send(missile, owner, position); });
    // Played here because SuperMissile's construction makes no sound.
    if (Sound* launch = findGameResource<Sound>(L"missileLaunch")) playSoundAt(launch, position, 0.0f, 0.25f);
}
