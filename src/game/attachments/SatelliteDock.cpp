#include "game/attachments/SatelliteDock.h"

#include "engine/core/io/Packet.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "game/framework/PlayField.h"
#include "game/player/PlayerInfoRPCs.h"
#include "game/player/PlayerObject.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/LocalPacket.h"
#include "game/player/PlayerInfo.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteDockRPCs.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/vocabulary/Tally.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteDock, hashClassName(L"SatelliteDock"), OQA_PARENT(Renderable),
                           OQA_LINK_FACTORY(SatelliteDock))

namespace {

// An object reference of a known class; a received object of another class
// marks the packet malformed and reads as none.
template <class T>
void serializeRef(Packet& packet, ObjectRef<T>& ref) {
    OqaBase* object = ref.get();
    packet.doPointer2(&object);
    if (packet.bWriting) return;
    if (object && !object->getRuntimeClass()->isDerivedFrom(&T::classRecord)) {
        packet.setError(L"Pointer to an object of the wrong class.");
        object = nullptr;
    }
    ref.set(static_cast<T*>(object));
}

}  // namespace

SatelliteDock::SatelliteDock() { bHidden = true; }

SatelliteDock::~SatelliteDock() {
    if (Satellite* satellite = hostedSatellite.get()) satellite->requestDelete();
    hostedSatellite.set(nullptr);
}

void SatelliteDock::local_construct(int32_t category, PlayerInfo* owner, SatelliteDock* previous, Vector offset) {
    dockCategory = category;
    pOwner.set(owner);
    pPreviousDock.set(previous);
    dockOffset = offset;
}

void SatelliteDock::local_setSatellite(Satellite* satellite) {
    PlayField* pf = PlayField::getCurrent();
    OqaBase* layer = pf ? pf->getLayer(LAYER_SATELLITES) : nullptr;
    // The old one drifts again, back in the satellite layer.
    if (Satellite* old = hostedSatellite.get()) {
        SatelliteDockRPC::send(old, nullptr);
        if (layer && !old->parent) layer->addChild(old);
    }
    // The new one leaves its layer and glides in.
    hostedSatellite.set(satellite);
    if (!satellite) return;
    if (OqaBase* from = static_cast<OqaBase*>(satellite->parent)) from->removeChild(satellite);
    SatelliteDockRPC::send(satellite, this);
    if (PlayerInfo* owner = pOwner.get())
        PlayerInfoGiveBonusRPC::send(owner, PlayerInfo::BONUS_SATELLITE, satellite->satelliteKind);
    serverOnly([&] {
        NetRole* role = NetRole::getCurrent();
        const int32_t kind = satellite->satelliteKind;
        if (pf && role && role->gameType == GAME_LOCAL && kind >= 0 && kind < 4) pf->addTally(TALLY_SATELLITES + kind);
    });
}

void SatelliteDock::local_setLocked(bool bFlag) { bLocked = bFlag; }

void SatelliteDock::setDisplayMode(int32_t mode) {
    displayMode = mode;
    if (mode == DISPLAY_HIDDEN)
        bHidden = true;
    else if (mode == DISPLAY_SHOWN || mode == DISPLAY_NEAREST)
        bHidden = false;
}

bool SatelliteDock::canAcceptSatellite(const Satellite* satellite) const {
    if (bLocked || hostedSatellite || !satellite) return false;
    if (satellite->dockCategory != dockCategory) return false;
    const SatelliteDock* previous = pPreviousDock.get();
    return !previous || previous->hostedSatellite;
}

void SatelliteDock::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    // The ship's steered position plus the offset turned by the scroll direction.
    PlayerInfo* owner = pOwner.get();
    if (PlayerObject* ship = owner ? owner->pPlayerObject.get() : nullptr) {
        const PlayField* pf = PlayField::getCurrent();
        position = ship->logicalPosition + rotateZ(dockOffset, pf ? pf->getScrollAngle() : 0.0f);
        updateVisuals();
    }
    if (displayMode == DISPLAY_NEAREST) {
        rotation.z += static_cast<float>(2.0 * delta);
        updateVisuals();
    }
    // A docked satellite has no layer: this is its only tick.
    if (Satellite* satellite = hostedSatellite.get()) {
        satellite->tick(time, delta);
        if (satellite->bDestroyRequested) {
            satellite->requestDelete();
            hostedSatellite.set(nullptr);
        }
    }
}

void SatelliteDock::render() {
    Renderable::render();
    if (Satellite* satellite = hostedSatellite.get()) satellite->render();
}

void SatelliteDock::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    packet.doInt(&dockCategory);
    serializeRef(packet, pOwner);
    serializeRef(packet, pPreviousDock);
    packet.doHalfVector2(&dockOffset.x);
    serializeRef(packet, hostedSatellite);
    packet.doInt(&displayMode);
    uint8_t lockBit = bLocked ? 1 : 0;
    packet.doBit(&lockBit, 0);
    bLocked = lockBit != 0;
}

void SatelliteDock::saveState(Packet& packet) {
    if (LocalPacket* local = dynamic_cast<LocalPacket*>(&packet)) local->doLocalObjectID(this);
    serializeRef(packet, hostedSatellite);
}
