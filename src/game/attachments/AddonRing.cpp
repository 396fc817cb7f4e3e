#include "game/attachments/AddonRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerShip.h"
#include "game/framework/PresentationBlock.h"
#include "game/paths/MeshSkin.h"
#include "game/attachments/AddonRingRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(AddonRing, hashClassName(L"AddonRing"), OQA_PARENT(Addon), OQA_LINK_FACTORY(AddonRing))

namespace {

// The ring flares out in its last pi/8 second.
constexpr double RING_FLARE_SECONDS = std::numbers::pi / 8.0;

}  // namespace

AddonRing::AddonRing() {
    bDrawBehind = true;
    bProtectsOwner = true;
    // The picture mirrored across the ring, repeated three times around it.
    if (Quad* source = findGameResource<Quad>(L"ringA:0")) {
        auto* skin = new MeshSkin();
        skin->init(64, 2);
        skin->setFromQuad(source, false, true, false);
        skin->setTextureTiling(false, 0.0f, 0.0f, 3.0f * source->size.width, -1.0f);
        pSkin = skin;
        bOwnsSkin = true;
    }
}

MeshSkin* AddonRing::mesh() const { return bOwnsSkin ? static_cast<MeshSkin*>(pSkin) : nullptr; }

void AddonRing::local_construct(PlayerInfo* owner, double seconds) {
    local_setPlayerOwner(owner);
    remaining = seconds;
    // The server never shows it.
    serverOnly([&] { bHidden = true; });
}

void AddonRing::tick(double time, double delta) {
    GameObject::tick(time, delta);
    remaining = std::max(0.0, remaining - delta);
    serverOnly([&] {
        if (remaining <= 0.0) bDestroyRequested = true;
    });
    presentationOnly([&] {
        // c runs between 0 and 1 once every pi/4 second.
        const double c = 0.5 * std::cos(8.0 * remaining) + 0.5;
        if (remaining > RING_FLARE_SECONDS) {
            // The pulse.
            outerRadius = static_cast<float>(50.0 + 50.0 * c);
            innerRadius = static_cast<float>(25.0 + 25.0 * c);
        } else {
            // The last pi/8 second: out to 850 while the alpha falls.
            outerRadius = static_cast<float>(50.0 + 800.0 * c);
            innerRadius = static_cast<float>(25.0 + 400.0 * c);
            const auto alpha = static_cast<uint32_t>(remaining / RING_FLARE_SECONDS * 255.0);
            color = (color & 0x00ffffffu) | (std::min<uint32_t>(alpha, 255u) << 24);
        }
        if (MeshSkin* skin = mesh()) {
            // Six waves around the ring.
            skin->layoutRing(outerRadius, innerRadius);
            const MeshSkin::Pair one{1.0f, 1.0f};
            skin->applyWave(static_cast<float>(16.0 * time), 2.0f, 12.0f * PI, 0.0f, one, one, one, one);
            skin->buildStripIndices();
        }
    });
    // On the ship, on every peer so that their copies agree; without a ship
    // it stays where it is.
    PlayerInfo* owner = playerOwner.get();
    if (PlayerShip* ship = owner ? owner->getShip() : nullptr) position = ship->position;
    updateVisuals();
}

void AddonRing::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    packet.doHalfDouble(&remaining);
}

void AddonRing::netPostReplicate() {
    if (PlayerInfo* owner = playerOwner.get()) color = owner->colour;
}
