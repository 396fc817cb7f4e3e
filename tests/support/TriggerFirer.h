#pragma once
// Fires a rail trigger of the loaded scenery level on every peer, as the
// prefab wave will: a call carrying the trigger's editor UID, run on the
// server and every client, finds the trigger by UID and fires it. A UID the
// level does not hold is malformed from a peer.
//
//   rig.onServer([&] { TriggerFirer::fire(rig.serverController(), 30); });
//   rig.step(2);
#include <cstdint>

#include "game/framework/GameObject.h"

class TriggerFirer : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // With the server current: a firer under the parent sends the call.
    static void fire(OqaBase* parent, int32_t uid);

    void local_fire(int32_t uid);
};
