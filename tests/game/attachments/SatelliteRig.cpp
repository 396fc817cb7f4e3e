/*
 * Lets a test reach the same layer or dock on a chosen peer, and docks satellites by a call sent
 * from the server.
 */
#include "SatelliteRig.h"

#include "game/attachments/SatelliteDock.h"
#include "game/attachments/SatelliteDockRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"

OQA_IMPLEMENT_HASHED_CLASS(MotionCountingSatellite, hashClassName(L"MotionCountingSatellite"), OQA_PARENT(Satellite),
                           OQA_LINK_FACTORY(MotionCountingSatellite))

void MotionCountingSatellite::local_setMotion(Vector at, Vector newVelocity) {
    ++motions;
    Satellite::local_setMotion(at, newVelocity);
}

SatelliteGame::SatelliteGame(int32_t gameType, int frames) : ShipGame(gameType) { addDataSetStubs(frames); }

OqaBase* SatelliteGame::satelliteLayer(NetRole* role) { return controllerOf(role)->getLayer(LAYER_SATELLITES); }

SatelliteDock* SatelliteGame::dockOf(NetRole* role, int i) const {
    // A client's ship is found by the UID of the server's; without a twin there the result is
    // null.
    PlayerObject* ship = role == server ? serverShip() : twin<PlayerObject>(role, serverShip()->objectUID);
    return ship ? ship->getDock(i) : nullptr;
}

// The satellite must be drifting in the satellite layer, or the call is fatal. Null releases the
// docked one.
void SatelliteGame::dock(int i, Satellite* satellite) {
    onServer([&] { SatelliteDockSetSatelliteRPC::send(serverShip()->getDock(i), satellite); });
    frame(2);
}
