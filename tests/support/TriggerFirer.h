#pragma once
// Fires a rail trigger of the loaded scenery level on every peer, as the
// prefab wave will: a call carrying the trigger's editor UID, run on the
// server and every client, finds the trigger by UID and fires it. A UID the
// level does not hold is malformed from a peer.
//
//   rig.onServer([&] { TriggerFirer::fire(rig.serverController(), 30); });
//   rig.step(2);
//
// The same call can spawn one editor object of the level with a chosen
// spawn index, as a trigger spawns its slots (with index 0); each peer's
// firer keeps what it made and the index the spawn left.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/framework/GameObject.h"

class TriggerFirer : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // With the server current: a firer under the parent sends the call.
    static void fire(OqaBase* parent, int32_t uid);
    // With the server current: the editor object of that UID spawns with the
    // index on every peer, what it makes joins its list (a navigation
    // command joins none); the server's firer.
    static TriggerFirer* spawn(OqaBase* parent, int32_t uid, int32_t index);

    // What the last spawn made, and the spawn index after it.
    ObjectRef<OqaBase> spawned{this};
    int32_t indexAfterSpawn = 0;

    void local_fire(ReceivedPacket* from, int32_t uid);
    void local_spawn(ReceivedPacket* from, int32_t uid, int32_t index);
};
