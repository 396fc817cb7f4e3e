#pragma once
// What a hostile server can leave of the game a client joined, made with the
// commands such a server writes: the root alone (no game controller, so no
// play field, and no player records), the game held still under its pause
// menu, the game without the player's ship.
#include <cstdint>

class GameRig;
class Packet;
class RuntimeClass;

enum class HostileWorld {
    FULLGAME,
    BAREROOT,
    MENUS,
    NOSHIP,
};

// The world in a row's or a case's name: "into a bare root", ...
const char* describeHostileWorld(HostileWorld world);
// Appends a spawn of the class registered under the UID.
void writeSpawnNamed(Packet& payload, RuntimeClass* record, uint32_t uid);
// Appends the root's net-delete of the object of that UID.
void writeNetDelete(Packet& payload, uint32_t rootUID, uint32_t uid);
// Leaves the rig's joined client in the world; true when it is there and
// still in the game.
bool enterHostileWorld(GameRig& rig, HostileWorld world);
// The rig's client is in the world (what a call did there may have left it).
bool isInHostileWorld(GameRig& rig, HostileWorld world);
// The server's net-delete of the client's object of that UID, when there is one.
void netDeleteOnClient(GameRig& rig, uint32_t uid);
