#include "engine/core/OqaBase.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"

OQA_IMPLEMENT_CLASS(OqaBase, OQA_PARENT(BasicLink), OQA_LINK_FACTORY(OqaBase))

namespace {

// A walk over an object's children in progress, innermost first. An object
// that goes while walks are running moves them past itself, so the child being
// visited, or a later sibling, may be destroyed without the walk reading freed
// memory.
struct ChildWalk {
    static ChildWalk* innermost;
    BasicLink* current = nullptr;
    BasicLink* following = nullptr;
    ChildWalk* outer;

    ChildWalk() : outer(innermost) { innermost = this; }
    ~ChildWalk() { innermost = outer; }
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;
};

ChildWalk* ChildWalk::innermost = nullptr;

// Visits each child that is neither inactive nor marked for destruction, and
// deletes each child marked before or during its visit. Touches nothing of the
// parent after the walk, which may have gone with its children.
template <typename Visit>
void walkChildren(BasicLink* parent, Visit visit) {
    ChildWalk walk;
    for (walk.current = parent->firstChild; walk.current; walk.current = walk.following) {
        walk.following = walk.current->next;
        OqaBase* child = static_cast<OqaBase*>(walk.current);
        if (!child->bDestroyRequested && !child->bInactive) {
            visit(child);
            if (!walk.current) continue;  // destroyed during its visit
        }
        if (child->bDestroyRequested) child->requestDelete();
    }
}

}  // namespace

OqaBase::OqaBase() {
    OQA_ASSERT(OQA != nullptr);
    OQA->allObjectsList.appendChild(&ownerLink);
}

OqaBase::~OqaBase() {
    for (ChildWalk* walk = ChildWalk::innermost; walk; walk = walk->outer) {
        if (walk->current == this) walk->current = nullptr;
        if (walk->following == this) walk->following = parent ? next : nullptr;
    }
    // 1. A registered object while a role is current is a fatal error; joins
    //    with the network roles.
    // 2. Children, last first.
    while (lastChild) lastChild->requestDelete();
    // 3. Out of the engine's list; BasicLink's destructor takes it out of its parent.
    if (ownerLink.parent) ownerLink.parent->unlinkChild(&ownerLink);
}

// Without a network role the object goes at once; the role's net-delete joins
// with the network roles.
void OqaBase::requestDelete() { delete this; }

void OqaBase::tick(double time, double delta) {
    updateState(time, delta);
    walkChildren(this, [time, delta](OqaBase* child) { child->tick(time, delta); });
}

void OqaBase::render() {
    walkChildren(this, [](OqaBase* child) { child->render(); });
}

void OqaBase::onOQAmodeChange(int, int) {}

void OqaBase::local_deleteChildren() { destroyChildren(); }

void OqaBase::local_addChild(OqaBase* object) {
    if (!object) return;
    // An object still in another list leaves it first.
    if (object->parent) object->parent->unlinkChild(object);
    appendChild(object);
}

void OqaBase::local_removeChild(OqaBase* object) {
    if (object && object->parent == this) unlinkChild(object);
}

bool OqaBase::isDisabledInChain() const {
    for (const BasicLink* link = this; link; link = link->parent) {
        const OqaBase* object = dynamic_cast<const OqaBase*>(link);
        if (object && object->bDisabled) return true;
    }
    return false;
}

bool OqaBase::isDescendantOf(const OqaBase* object) const {
    if (!object) return false;
    for (const BasicLink* link = this; link; link = link->parent)
        if (link == object) return true;
    return false;
}

void OqaBase::destroyChildren() {
    while (lastChild) lastChild->requestDelete();
}

// The senders run their handlers here; sending to the peers joins with the
// network roles.
void OqaBase::deleteChildren() { local_deleteChildren(); }
void OqaBase::addChild(OqaBase* object) { local_addChild(object); }
void OqaBase::removeChild(OqaBase* object) { local_removeChild(object); }
void OqaBase::netPostReplicateAll() { netPostReplicate(); }
void OqaBase::netPostReplicateLateAll() { netPostReplicateLate(); }
void OqaBase::setState(int32_t newState) { local_setState(newState); }
void OqaBase::gotoState(int32_t newState, double delay) { local_gotoState(newState, delay); }

void OqaBase::local_setState(int32_t newState) {
    state = newState;
    timeInState = 0;
}

void OqaBase::local_gotoState(int32_t newState, double delay) {
    if (delay == 0) {
        StateBase::gotoState(newState, false, 0);
        return;
    }
    // Server-only and client-only blocks; both run while no role is current,
    // the role checks join with the network roles.
    StateBase::gotoState(newState, false, delay);
    setGotoState(newState);
}
