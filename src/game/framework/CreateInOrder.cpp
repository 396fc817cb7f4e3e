#include "game/framework/CreateInOrder.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/object/OqaBase.h"
#include "engine/net/NetRole.h"

namespace {

// Step 1: a role that accepts new objects, reported as the caller's assertion.
NetRole* registeringRole(const char* function) {
    NetRole* const role = NetRole::getCurrent();
    if (!role) oqaAssertFailed(L"Assertion failed.", "THEROLE!=NULL", function, __FILE__, __LINE__);
    if (!role->bAllowNewObjectRegistations)
        oqaAssertFailed(L"Assertion failed.", "THEROLE->bAllowNewObjectRegistations", function, __FILE__, __LINE__);
    return role;
}

}  // namespace

OqaBase* registerInOrder(OqaBase* object) {
    if (registeringRole(__func__)->registerObject(object, 0)) return object;
    delete object;
    return nullptr;
}

void createInOrder(OqaBase* object, OqaBase* parent, const std::function<void()>& construct,
                   const std::function<void()>& configure) {
    // A role that accepts new objects.
    NetRole* const role = registeringRole(__func__);
    // The next UID.
    role->registerObject(object, 0);
    // The construct call.
    if (construct) construct();
    // The post-replication hooks on every peer.
    object->netPostReplicateAll();
    object->netPostReplicateLateAll();
    // Flags.
    if (configure) configure();
    // Into the tree.
    if (parent) parent->addChild(object);
}
