/*
 * Sends a level-editor UID to the peers and acts on it in each peer's own scenery level. The
 * static calls create a firer under the parent and send one call through it; the local functions
 * receive that call and look the UID up again, since only the number travels and not a pointer.
 * One path fires a rail trigger, the other spawns an editor object and keeps the result in the
 * firer.
 */
#include "support/TriggerFirer.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/level/A99Object.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorNavCommand.h"
#include "game/level/EditorRailSpawner.h"

OQA_IMPLEMENT_CLASS(TriggerFirer, OQA_PARENT(GameObject), OQA_LINK_FACTORY(TriggerFirer))
OQA_RPC(TriggerFirerFireRPC, TriggerFirer, local_fire, hashClassName(L"RPC_TriggerFirer_server"), RPC::RUNS_EVERYWHERE,
        int32_t);
OQA_RPC(TriggerFirerSpawnRPC, TriggerFirer, local_spawn, hashClassName(L"RPC_TriggerFirer_spawn"),
        RPC::RUNS_EVERYWHERE, int32_t, int32_t);

void TriggerFirer::fire(OqaBase* parent, int32_t uid) {
    createInOrder<TriggerFirer>(new TriggerFirer(), parent,
                                [uid](TriggerFirer* f) { TriggerFirerFireRPC::send(f, uid); });
}

void TriggerFirer::local_fire(ReceivedPacket* from, int32_t uid) {
    const PlayField* field = PlayField::getCurrent();
    EditorLevel* level = field ? field->getSceneryLevel() : nullptr;
    EditorRailSpawner* trigger = level ? level->findTriggerPointByUID(uid) : nullptr;
    // Null covers three cases at once: no current play field, no scenery level in it, or no
    // trigger point with this UID.
    if (!trigger) {
        // If refuse returns true the call is dropped here; otherwise the unknown UID is a fatal
        // error.
        if (ReceivedPacket::refuse(from, L"a trigger's editor UID is not in the level")) return;
        OQA_FATAL(L"Cannot find editor UID %d", uid);
    }
    trigger->trigger();
}

TriggerFirer* TriggerFirer::spawn(OqaBase* parent, int32_t uid, int32_t index) {
    return createInOrder<TriggerFirer>(new TriggerFirer(), parent,
                                       [uid, index](TriggerFirer* f) { TriggerFirerSpawnRPC::send(f, uid, index); });
}

void TriggerFirer::local_spawn(ReceivedPacket* from, int32_t uid, int32_t index) {
    const PlayField* field = PlayField::getCurrent();
    EditorLevel* level = field ? field->getSceneryLevel() : nullptr;
    auto* editor = dynamic_cast<A99Object*>(level ? level->findEditorObjectByUID(uid) : nullptr);
    if (!editor) {
        if (ReceivedPacket::refuse(from, L"an editor UID is not in the level")) return;
        OQA_FATAL(L"Cannot find editor UID %d", uid);
    }
    // The spawn gets a pointer to the member rather than to the parameter, so whatever it writes
    // back can still be read from the firer afterwards.
    indexAfterSpawn = index;
    OqaBase* made = editor->spawnInGameObject(&indexAfterSpawn);
    // Set before the early return below, so a navigation command or a null result is recorded too.
    spawned.set(made);
    // A navigation command goes into a navigator, not into a list.
    if (!made || dynamic_cast<EditorNavCommand*>(editor)) return;
    if (OqaBase* list = editor->getSpawnedObjectList()) list->addChild(made);
}
