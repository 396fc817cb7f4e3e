/*
 * Docks that host one satellite each and can be chained so that they fill in order. construct,
 * setSatellite and setLocked only send a remote call; the matching local_ methods make the change
 * on the server and the clients. A hosted satellite is taken out of its layer, so from then on the
 * dock ticks it, draws it and requests its deletion.
 */
#include "game/projectiles/SatelliteDock.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/LocalPacket.h"
#include "game/player/PlayerInfo.h"
#include "game/projectiles/Satellite.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteDock, hashClassName(L"SatelliteDock"), OQA_PARENT(Renderable),
                           OQA_LINK_FACTORY(SatelliteDock))

OQA_RPC(SatelliteDockConstructRPC, SatelliteDock, local_construct, hashClassName(L"RPC_SatelliteDock_construct"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, int32_t, PlayerInfo*, SatelliteDock*, Vector);
OQA_RPC(SatelliteDockSetSatelliteRPC, SatelliteDock, local_setSatellite,
        hashClassName(L"RPC_SatelliteDock_setSatellite"), RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, Satellite*);
OQA_RPC(SatelliteDockSetLockedRPC, SatelliteDock, local_setLocked, hashClassName(L"RPC_SatelliteDock_setLocked"),
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, bool);

namespace {

// An object reference of a known class; a received object of another class
// marks the packet malformed and reads as none.
template <class T>
void serializeRef(Packet& packet, ObjectRef<T>& ref) {
    OqaBase* object = ref.get();
    packet.doPointer2(&object);
    // When writing, only a local copy of the pointer went through the packet, and the reference
    // stays untouched.
    if (packet.bWriting) return;
    // The class is checked before the static_cast below, which would otherwise treat an unrelated
    // object as a T. A received null passes the check and clears the reference.
    if (object && !object->getRuntimeClass()->isDerivedFrom(&T::classRecord)) {
        packet.setError(L"Pointer to an object of the wrong class.");
        object = nullptr;
    }
    ref.set(static_cast<T*>(object));
}

}  // namespace

SatelliteDock::SatelliteDock() { bHidden = true; }

SatelliteDock::~SatelliteDock() {
    // The hosted satellite has no layer that could take it over, so it goes with its dock.
    if (Satellite* satellite = hostedSatellite.get()) satellite->requestDelete();
    hostedSatellite.set(nullptr);
}

void SatelliteDock::construct(int32_t category, PlayerInfo* owner, SatelliteDock* previous, const Vector& offset) {
    SatelliteDockConstructRPC(this, category, owner, previous, offset).call();
}

void SatelliteDock::setSatellite(Satellite* satellite) { SatelliteDockSetSatelliteRPC(this, satellite).call(); }

void SatelliteDock::setLocked(bool bFlag) { SatelliteDockSetLockedRPC(this, bFlag).call(); }

void SatelliteDock::local_construct(int32_t category, PlayerInfo* owner, SatelliteDock* previous, Vector offset) {
    dockCategory = category;
    pOwner.set(owner);
    pPreviousDock.set(previous);
    dockOffset = offset;
}

void SatelliteDock::local_setSatellite(Satellite* satellite) {
    // 1. The old one drifts again.
    if (Satellite* old = hostedSatellite.get()) old->dock(nullptr);
    // 2. and 3. The new one leaves its layer and glides in.
    hostedSatellite.set(satellite);
    // A null satellite just empties the dock.
    if (satellite) {
        // The parent is null when the satellite is in no layer, and then there is nothing to
        // leave. Without the removal both the layer and the dock would tick and draw it.
        if (OqaBase* layer = static_cast<OqaBase*>(satellite->parent)) layer->removeChild(satellite);
        satellite->dock(this);
    }
}

void SatelliteDock::local_setLocked(bool bFlag) { bLocked = bFlag; }

void SatelliteDock::setDisplayMode(int32_t mode) {
    // A mode other than the three below is stored but leaves the visibility as it was.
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
    // Docks fill along the chain: with A before B before C, B accepts only once A hosts a
    // satellite, and C only once B does. A dock without a previous one is open from the start.
    return !previous || previous->hostedSatellite;
}

void SatelliteDock::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    if (displayMode == DISPLAY_NEAREST) {
        // Two radians per second, scaled by delta so the turn does not depend on the tick rate: a
        // tick of 0.05 s adds 0.1.
        rotation.z += static_cast<float>(2.0 * delta);
        updateVisuals();
    }
    // A docked satellite has no layer: this is its only tick.
    if (Satellite* satellite = hostedSatellite.get()) {
        satellite->tick(time, delta);
        // Checked after the satellite's tick, so a request made during it is honoured at once.
        // Clearing the reference frees the dock for another satellite and keeps render from
        // drawing this one.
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
    // Reading and writing share this one sequence, so a field added or moved here changes the wire
    // format for both sides.
    packet.doInt(&dockCategory);
    serializeRef(packet, pOwner);
    serializeRef(packet, pPreviousDock);
    packet.doHalfVector2(&dockOffset.x);
    serializeRef(packet, hostedSatellite);
    packet.doInt(&displayMode);
    // The flag travels as bit 0 of a byte; when writing, the last line just assigns the same value
    // back.
    uint8_t lockBit = bLocked ? 1 : 0;
    packet.doBit(&lockBit, 0);
    bLocked = lockBit != 0;
}

void SatelliteDock::saveState(Packet& packet) {
    // The object's id goes only into a LocalPacket; other packets carry the hosted satellite
    // alone.
    if (LocalPacket* local = dynamic_cast<LocalPacket*>(&packet)) local->doLocalObjectID(this);
    serializeRef(packet, hostedSatellite);
}
