/*
 * Keeps a dock beside its owner's ship and passes the game's calls on to the satellite it hosts. A
 * new satellite comes through local_setSatellite, which checks it, sends the old one back to
 * drifting and takes the new one out of its layer. From then on the dock's own tick and render
 * drive the satellite, so each satellite must be either in a layer or in a dock, or it would run
 * twice or not at all. The tick also drops a satellite that asks to be destroyed, which empties
 * the dock for another.
 */
#include "game/attachments/SatelliteDock.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/Texture.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/GameResource.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/LocalPacket.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteDockRPCs.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/framework/PlayerShip.h"
#include "game/vocabulary/Tally.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteDock, hashClassName(L"SatelliteDock"), OQA_PARENT(Renderable),
                           OQA_LINK_FACTORY(SatelliteDock))

SatelliteDock::SatelliteDock() {
    pDockSkin = findGameResource<Texture>(L"dock");
    // Matches the initial displayMode, DISPLAY_HIDDEN, as no setDisplayMode call has run yet.
    bHidden = true;
}

SatelliteDock::~SatelliteDock() {
    // A docked satellite has left its layer; one in the tree belongs to its
    // parent (a server's state may name any satellite).
    deleteOwned(hostedSatellite, OWNED_OUTSIDE_TREE);
}

void SatelliteDock::local_construct(int32_t category, PlayerInfo* owner, SatelliteDock* previous, Vector offset) {
    dockCategory = category;
    pOwner.set(owner);
    pPreviousDock.set(previous);
    dockOffset = offset;
}

// An empty satellite passes, since that means undocking. A missing layer also refuses, because
// drifting can't be shown without one. The satellite already hosted here has left the layer, so
// giving it again is refused too.
bool SatelliteDock::refuseSatellite(ReceivedPacket* from, Satellite* satellite, OqaBase* layer) {
    if (!satellite || (layer && satellite->parent == layer && isLive(satellite))) return false;
    // Docked elsewhere or outside the play, it would end up hosted twice.
    const wchar_t* reason = L"the satellite is not drifting in the satellite layer";
    // True means the packet took the blame; otherwise the call came from the program itself and is
    // fatal.
    if (ReceivedPacket::refuse(from, reason)) return true;
    OQA_FATAL(L"setSatellite: %ls.", reason);
    return true;
}

void SatelliteDock::local_setSatellite(ReceivedPacket* from, Satellite* satellite) {
    PlayField* pf = PlayField::getCurrent();
    OqaBase* layer = pf ? pf->getLayer(LAYER_SATELLITES) : nullptr;
    if (refuseSatellite(from, satellite, layer)) return;
    // The old one drifts again, back in the satellite layer.
    if (Satellite* old = hostedSatellite.get()) {
        // The old satellite is undocked before hostedSatellite changes, and joins the layer only
        // if it has no parent yet, so it isn't added twice.
        SatelliteDockRPC::send(old, nullptr);
        if (layer && !old->parent) layer->addChild(old);
    }
    // The new one leaves its layer and glides in.
    hostedSatellite.set(satellite);
    // With no new satellite the dock is now empty and the work ends here, before the bonus and the
    // tally.
    if (!satellite) return;
    if (OqaBase* home = static_cast<OqaBase*>(satellite->parent)) home->removeChild(satellite);
    SatelliteDockRPC::send(satellite, this);
    if (PlayerInfo* owner = pOwner.get())
        PlayerInfoGiveBonusRPC::send(owner, PlayerInfo::BONUS_SATELLITE, satellite->satelliteKind);
    serverOnly([&] {
        NetRole* role = NetRole::getCurrent();
        const int32_t kind = satellite->satelliteKind;
        // The range test keeps TALLY_SATELLITES + kind within four consecutive tallies, and only a
        // local game counts them.
        if (pf && role && role->gameType == GAME_LOCAL && kind >= 0 && kind < 4) pf->addTally(TALLY_SATELLITES + kind);
    });
}

void SatelliteDock::local_setLocked(bool bFlag) { bLocked = bFlag; }

void SatelliteDock::setDisplayMode(int32_t mode) {
    displayMode = mode;
    if (mode == DISPLAY_HIDDEN) {
        bHidden = true;
    } else if (mode == DISPLAY_SHOWN) {
        bHidden = false;
        showFrame(0);
    } else if (mode == DISPLAY_NEAREST) {
        bHidden = false;
        showFrame(1);
    }
}

void SatelliteDock::showFrame(size_t frame) {
    // Returning when the skin is already in place lets the ship set the mode every tick without
    // updating the visuals each time.
    if (!pDockSkin || frame >= pDockSkin->skins.size() || pSkin == pDockSkin->skins[frame]) return;
    pSkin = pDockSkin->skins[frame];
    updateVisuals();
}

// Docks in a chain fill in order: while the previous dock is empty this one answers false, even
// for a satellite of the right category.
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
    if (PlayerShip* ship = owner ? owner->getShip() : nullptr) {
        const PlayField* pf = PlayField::getCurrent();
        // The offset is turned afresh from dockOffset each tick, so no error builds up. Without a
        // ship the dock stays at its last position.
        position = ship->getLogicalPosition() + rotateZ(dockOffset, pf ? pf->getScrollAngle() : 0.0f);
        updateVisuals();
    }
    if (displayMode == DISPLAY_NEAREST) {
        rotation.z += NEAREST_SPIN * static_cast<float>(delta);
        updateVisuals();
    }
    // A docked satellite has no layer: this is its only tick.
    if (Satellite* satellite = hostedSatellite.get()) {
        satellite->tick(time, delta);
        // Read after the satellite's tick, so a request made during that tick is met at once.
        // Clearing the reference keeps later ticks and draws off the deleted satellite.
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
    doObjectRef(packet, pOwner);
    doObjectRef(packet, pPreviousDock);
    packet.doHalfVector2(&dockOffset.x);
    doObjectRef(packet, hostedSatellite);
    packet.doInt(&displayMode);
    // The bit travels through a byte, and copying it back afterwards takes in the value when the
    // packet is being read.
    uint8_t lockBit = bLocked ? 1 : 0;
    packet.doBit(&lockBit, 0);
    bLocked = lockBit != 0;
}

void SatelliteDock::saveState(Packet& packet) {
    // Other kinds of packet skip the dock's index and carry just the satellite reference.
    if (LocalPacket* local = dynamic_cast<LocalPacket*>(&packet)) local->doLocalObjectID(this);
    doObjectRef(packet, hostedSatellite);
}
