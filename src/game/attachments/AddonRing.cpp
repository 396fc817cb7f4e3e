#include "game/attachments/AddonRing.h"

#include <algorithm>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/player/PlayerInfo.h"
#include "game/attachments/AddonRingRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(AddonRing, hashClassName(L"AddonRing"), OQA_PARENT(Addon), OQA_LINK_FACTORY(AddonRing))

AddonRing::AddonRing() {
    bDrawBehind = true;
    bProtectsOwner = true;
}

void AddonRing::local_construct(PlayerInfo* owner, double seconds) {
    local_setPlayerOwner(owner);
    remaining = seconds;
    // The server never shows it.
    serverOnly([&] { bHidden = true; });
}

void AddonRing::tick(double, double delta) {
    remaining = std::max(0.0, remaining - delta);
    serverOnly([&] {
        if (remaining <= 0.0) bDestroyRequested = true;
    });
}

void AddonRing::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    packet.doHalfDouble(&remaining);
}
