#include "support/TriggerFirer.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorRailSpawner.h"

OQA_IMPLEMENT_CLASS(TriggerFirer, OQA_PARENT(GameObject), OQA_LINK_FACTORY(TriggerFirer))
OQA_RPC(TriggerFirerFireRPC, TriggerFirer, local_fire, hashClassName(L"RPC_TriggerFirer_server"), RPC::RUNS_EVERYWHERE,
        int32_t);

void TriggerFirer::fire(OqaBase* parent, int32_t uid) {
    createInOrder<TriggerFirer>(new TriggerFirer(), parent,
                                [uid](TriggerFirer* f) { TriggerFirerFireRPC::send(f, uid); });
}

void TriggerFirer::local_fire(int32_t uid) {
    const PlayField* field = PlayField::getCurrent();
    EditorLevel* level = field ? field->getSceneryLevel() : nullptr;
    EditorRailSpawner* trigger = level ? level->findTriggerPointByUID(uid) : nullptr;
    if (!trigger) {
        if (RemoteCallRole::refuseFromPeer(L"a trigger's editor UID is not in the level")) return;
        OQA_FATAL(L"Cannot find editor UID %d", uid);
    }
    trigger->trigger();
}
