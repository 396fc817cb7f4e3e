#include "game/collectibles/CollectibleAtom.h"

#include "app/Stats.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/collectibles/CollectibleAtomRPCs.h"
#include "game/collectibles/CollectibleRPCs.h"
#include "game/framework/PlayField.h"
#include "game/player/PlayerInfo.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleAtom, 0xf87cd314, OQA_PARENT(Collectible), OQA_LINK_FACTORY(CollectibleAtom))

void CollectibleAtom::local_construct(PlayerInfo* reserved, const Vector& where) {
    placeAt(where);
    CollectibleSetReservedPlayerRPC::send(this, reserved);
    if (!reserved)
        if (PlayField* pf = playField()) pf->getWaveStats().powerupsSpawned.add(1);
}
