#include "game/attachments/Satellite.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/player/PlayerInfo.h"
#include "game/attachments/SatelliteDock.h"
#include "game/attachments/SatelliteRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(Satellite, hashClassName(L"Satellite"), OQA_PARENT(GameObject), OQA_LINK_FACTORY(Satellite))

void Satellite::local_dock(SatelliteDock* newDock) {
    pDock.set(newDock);
    if (newDock) {
        local_setPlayerOwner(newDock->pOwner.get());
    } else {
        lifetime = 15.0;
        local_setPlayerOwner(nullptr);
    }
}

void Satellite::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    OqaBase* hosting = pDock.get();
    packet.doPointer2(&hosting);
    if (packet.bWriting) return;
    if (hosting && !hosting->getRuntimeClass()->isDerivedFrom(&SatelliteDock::classRecord)) {
        packet.setError(L"Pointer to an object of the wrong class.");
        hosting = nullptr;
    }
    pDock.set(static_cast<SatelliteDock*>(hosting));
}
