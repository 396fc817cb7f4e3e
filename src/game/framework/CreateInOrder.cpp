#include "game/framework/CreateInOrder.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/object/OqaBase.h"
#include "engine/net/NetRole.h"

void createInOrder(OqaBase* object, OqaBase* parent, const std::function<void()>& construct,
                   const std::function<void()>& configure) {
    // 1. A role that accepts new objects.
    NetRole* const role = NetRole::getCurrent();
    if (!role) oqaAssertFailed(L"Assertion failed.", "THEROLE!=NULL", __func__, __FILE__, __LINE__);
    if (!role->bAllowNewObjectRegistations)
        oqaAssertFailed(L"Assertion failed.", "THEROLE->bAllowNewObjectRegistations", __func__, __FILE__, __LINE__);
    // 2. The next UID.
    role->registerObject(object, 0);
    // 3. The construct call.
    if (construct) construct();
    // 4. The post-replication hooks on every peer.
    object->netPostReplicateAll();
    object->netPostReplicateLateAll();
    // 5. Flags.
    if (configure) configure();
    // 6. Into the tree.
    if (parent) parent->addChild(object);
}
