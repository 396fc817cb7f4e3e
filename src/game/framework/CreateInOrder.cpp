#include "game/framework/CreateInOrder.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/object/OqaBase.h"
#include "engine/net/NetRole.h"

namespace {

// Steps 1 and 2, the assertions reported as the named caller's. False, with
// the object deleted, when the role refuses it.
bool registerWithCurrentRole(OqaBase* object, const char* function) {
    NetRole* const role = NetRole::getCurrent();
    if (!role) oqaAssertFailed(L"Assertion failed.", "THEROLE!=NULL", function, __FILE__, __LINE__);
    if (!role->bAllowNewObjectRegistations)
        oqaAssertFailed(L"Assertion failed.", "THEROLE->bAllowNewObjectRegistations", function, __FILE__, __LINE__);
    if (role->registerObject(object, 0)) return true;
    delete object;
    return false;
}

}  // namespace

OqaBase* registerInOrder(OqaBase* object, OqaBase* parent) {
    if (!registerWithCurrentRole(object, __func__)) return nullptr;
    if (parent) parent->addChild(object);
    return object;
}

OqaBase* createInOrder(OqaBase* object, OqaBase* parent, const std::function<void()>& construct,
                       const std::function<void()>& configure) {
    // A role that accepts new objects, and the next UID.
    if (!registerWithCurrentRole(object, __func__)) return nullptr;
    // The construct call.
    if (construct) construct();
    // The post-replication hooks on every peer.
    object->netPostReplicateAll();
    object->netPostReplicateLateAll();
    // Flags.
    if (configure) configure();
    // Into the tree.
    if (parent) parent->addChild(object);
    return object;
}
