/*
 * Brings a joined client into one of several reduced game states with commands written as a server
 * writes them, then checks that it got there. Deletes are written by hand and delivered to the
 * client alone, so the server keeps its objects; the pause menu is made on the server and reaches
 * the client through the rig. Entering and checking both need a client that has its root and its
 * first packet, and give false otherwise.
 */
#include "support/HostileWorld.h"

#include <initializer_list>

#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBase.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObjectRPCs.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/overlays/PauseOverlay.h"
#include "game/player/PlayerObject.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "game/session/MyRootObjectRPCs.h"
#include "support/GameRig.h"
#include "support/RegisteredCalls.h"
#include "support/RolePair.h"

const char* describeHostileWorld(HostileWorld world) {
    switch (world) {
        case HostileWorld::BAREROOT: return "into a bare root";
        case HostileWorld::MENUS: return "into a game under its pause menu";
        case HostileWorld::NOSHIP: return "into a game without the player's ship";
        case HostileWorld::FULLGAME: break;
    }
    // FULLGAME leaves the switch to end here, so a value outside the enum gets a text as well.
    return "into the full game";
}

// Code, class and UID are appended without resetting the packet, so several commands can share one
// payload.
void writeSpawnNamed(Packet& payload, RuntimeClass* record, uint32_t uid) {
    uint8_t code = static_cast<uint8_t>(RoleCommand::SPAWNNAMED);
    payload.doBits(&code, 2);
    payload.doClassID(&record);
    payload.doUInt(&uid);
}

void writeNetDelete(Packet& payload, uint32_t rootUID, uint32_t uid) {
    uint8_t code = static_cast<uint8_t>(RoleCommand::RPC);
    payload.doBits(&code, 2);
    RuntimeClass* record = &NetDeleteRPC::classRecord;
    payload.doClassID(&record);
    payload.doUInt(&rootUID);
    payload.doUInt(&uid);
}

namespace {

// 0 stands for no object, and netDelete skips it.
uint32_t uidOf(const OqaBase* object) { return object ? static_cast<uint32_t>(object->objectUID) : 0u; }

// The payload with the server's net-deletes of the objects that are there.
void netDelete(GameRig& rig, std::initializer_list<uint32_t> uids) {
    Packet payload(PACKET_NETWORK, 64);
    for (uint32_t uid : uids)
        if (uid != 0) writeNetDelete(payload, uidOf(rig.client->root), uid);
    RolePair::deliver(payload, rig.client);
}

}  // namespace

void netDeleteOnClient(GameRig& rig, uint32_t uid) {
    // The lookup comes first, so a UID the client does not hold sends nothing.
    if (rig.client->lookupObject(static_cast<int32_t>(uid))) netDelete(rig, {uid});
}

bool enterHostileWorld(GameRig& rig, HostileWorld world) {
    MyRootObject* root = rig.clientRoot();
    if (!root || rig.client->bFirstPacket) return false;
    switch (world) {
        case HostileWorld::FULLGAME: break;
        case HostileWorld::BAREROOT:
            // Both UIDs are taken before anything is delivered, so the first delete cannot affect
            // the reading of the second.
            netDelete(rig, {uidOf(root->gameController.get()), uidOf(root->playerInfoList.get())});
            break;
        case HostileWorld::MENUS: {
            MyRootObject* serverRoot = rig.serverRoot();
            // The overlay is registered before the call that refers to it, both with the server as
            // the current role.
            rig.onServer([&] {
                if (PauseOverlay* overlay = registerInOrder(new PauseOverlay()))
                    SetContextOverlayRPC::send(serverRoot, overlay);
            });
            rig.deliverToClient();
            break;
        }
        case HostileWorld::NOSHIP:
            // Without a ship objectOf gives 0, and no delete is written.
            netDelete(rig, {RegisteredCalls::objectOf(*rig.client, &PlayerObject::classRecord)});
            break;
    }
    // A client that left the game over these commands counts as a failure, even if its objects
    // match the world.
    return rig.client->exitReason == NetRole::EXIT_NONE && isInHostileWorld(rig, world);
}

bool isInHostileWorld(GameRig& rig, HostileWorld world) {
    MyRootObject* root = rig.clientRoot();
    if (!root || rig.client->bFirstPacket) return false;
    const bool bShip = RegisteredCalls::objectOf(*rig.client, &PlayerObject::classRecord) != 0;
    switch (world) {
        case HostileWorld::FULLGAME: return root->gameController && root->playerInfoList && bShip;
        case HostileWorld::BAREROOT: return !root->gameController && !root->playerInfoList;
        // Looks at neither the ship nor the player records: a controller and a context overlay are
        // enough.
        case HostileWorld::MENUS: return root->gameController && root->contextOverlay;
        case HostileWorld::NOSHIP: return root->gameController && root->playerInfoList && !bShip;
    }
    return false;
}
