/*
 * Counts a fuse down on the server, then has every peer run the blast through SuperDetonation.
 * Construction sets owner and place on each peer and counts the weapon as used.
 */
#include "game/attachments/SuperMine.h"

#include "app/Stats.h"
#include "engine/audio/Sound.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/effects/EnergyPull.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/attachments/SuperDetonation.h"
#include "game/attachments/SuperMineRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(SuperMine, hashClassName(L"SuperMine"), OQA_PARENT(GameObject), OQA_LINK_FACTORY(SuperMine))

void SuperMine::local_construct(PlayerInfo* owner, Vector at) {
    local_setPlayerOwner(owner);
    position = at;
    updateVisuals();
    if (PlayField* pf = playField()) pf->getWaveStats().missilesUsed.add(1);
    presentationOnly([&] {
        // The pull lives, is drawn and goes with the mine, on this peer alone.
        appendChild(new EnergyPull(0xc00000ffu, 0xc000ffffu, at.x, at.y, at.z, 6.0, 2.0f, 1.0, -1.0));
        if (Sound* laid = findGameResource<Sound>(L"superMine")) playSoundAt(laid, at, 0.0f, 0.0f);
    });
}

void SuperMine::tick(double time, double delta) {
    serverOnly([&] {
        fuse -= delta;
        // This leaves the lambda alone, so the object tick below still runs. With a fuse of 1.0
        // and ticks of 0.25 the fourth tick reaches 0 and goes off.
        if (fuse > 0.0) return;
        // Sent before the mine asks to be deleted, because the blast reads the mine's position.
        SuperMineDetonateRPC::send(this);
        bDestroyRequested = true;
    });
    GameObject::tick(time, delta);
}

void SuperMine::local_detonate() { SuperDetonation::detonate(this, 0xffffc000u, false); }
