#include "game/collectibles/CollectibleFood.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleFood, 0xe75f9eea, OQA_PARENT(Collectible), OQA_LINK_FACTORY(CollectibleFood))

OQA_RPC(CollectibleFoodConstructRPC, CollectibleFood, local_construct, 0x29cf6c52,
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, int32_t, Vector);

void CollectibleFood::construct(int32_t kind, const Vector& where) {
    CollectibleFoodConstructRPC call(this, kind, where);
    call.call();
}

void CollectibleFood::local_construct(int32_t kind, const Vector& where) {
    if (!acceptType(kind, 10)) return;
    foodKind = kind;
    placeAt(where);
}

void CollectibleFood::netSerializeState(Packet& packet) {
    Collectible::netSerializeState(packet);
    packet.doInt(&foodKind);
    if (!packet.bWriting && (foodKind < 0 || foodKind > 10)) packet.setError(L"Unknown type.");
}
