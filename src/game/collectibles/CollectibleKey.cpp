#include "game/collectibles/CollectibleKey.h"

#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectibleKeyRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleKey, 0x0702f9cb, OQA_PARENT(Collectible), OQA_LINK_FACTORY(CollectibleKey))

CollectibleKey::CollectibleKey() { points = 11111; }

void CollectibleKey::local_construct(const Vector& where) { placeAt(where); }
