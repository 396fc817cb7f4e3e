/*
 * Puts the ship game into unshielded play for attachment tests, changes the owner's state through
 * the server or the client's controls, and looks up layers and objects.
 */
#include "AttachmentGame.h"

#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "game/controller/GameController.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/vocabulary/PlayLayer.h"

AttachmentGame::AttachmentGame() {
    addDataSetStubs();
    intoPlayUnshielded();
}

OqaBase* AttachmentGame::layer(NetRole* role, int32_t which) {
    return controllerOf(role)->getLayer(static_cast<PlayLayer>(which));
}

int AttachmentGame::liveChildren(const OqaBase* container) {
    int n = 0;
    // A null container counts as empty; dead links still in the list are passed over.
    for (BasicLink* l = container ? container->firstChild : nullptr; l; l = l->next)
        if (isLive(l)) ++n;
    return n;
}

void AttachmentGame::giveMissiles(int32_t n) {
    serverDoes([&] { PlayerInfoSetMissilesRPC::send(serverRecord(), n); });
}

// Set on the client's record only, so the press has to reach the server from there.
void AttachmentGame::pressMissile() { clientRecord()->controls.bMissileLatch = true; }

OqaBase* AttachmentGame::makeByName(const wchar_t* className) {
    // Classes are found by the hash of their name; an unregistered name gives null.
    const RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(hashClassName(className));
    return record ? static_cast<OqaBase*>(static_cast<BasicLink*>(record->createObject())) : nullptr;
}
