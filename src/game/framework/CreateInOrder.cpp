#include "game/framework/CreateInOrder.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/object/OqaBase.h"
#include "engine/net/NetRole.h"

namespace {

// Steps 1 and 2, the assertions reported as the caller's. False, with the
// object deleted, when the role refuses it.
bool registerWithCurrentRole(OqaBase* object, const CreationSite& site) {
    NetRole* const role = NetRole::getCurrent();
    if (!role) oqaAssertFailed(L"Assertion failed.", "THEROLE!=NULL", site.function, site.file, site.line);
    if (!role->bAllowNewObjectRegistations)
        oqaAssertFailed(L"Assertion failed.", "THEROLE->bAllowNewObjectRegistations", site.function,
                        site.file, site.line);
    if (role->registerObject(object, 0)) return true;
    delete object;
    return false;
}

}  // namespace

OqaBase* registerInOrder(OqaBase* object, OqaBase* parent, const CreationSite& site) {
    if (!registerWithCurrentRole(object, site)) return nullptr;
    if (parent) parent->addChild(object);
    return object;
}

OqaBase* createInOrder(OqaBase* object, OqaBase* parent, const std::function<void()>& construct,
                       const std::function<void()>& configure, const CreationSite& site) {
    // A role that accepts new objects, and the next UID.
    if (!registerWithCurrentRole(object, site)) return nullptr;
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
