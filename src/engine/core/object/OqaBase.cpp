#include "engine/core/object/OqaBase.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/ServiceHooks.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/Event.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/ObjectTally.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "engine/core/rpc/RPC.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "platform/WideText.h"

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

// The objects whose destruction is under way, innermost first: one for each
// running requestDelete and OqaBase destructor, and one for an owner while it
// deletes what it owned (OqaBase::deleteOwned), so that the destructors of an
// object deleted directly are covered too.
struct DestructionFrame {
    static DestructionFrame* innermost;
    const BasicLink* const object;
    DestructionFrame* const outer;

    explicit DestructionFrame(const BasicLink* destroyed) : object(destroyed), outer(innermost) { innermost = this; }
    ~DestructionFrame() { innermost = outer; }
    DestructionFrame(const DestructionFrame&) = delete;
    DestructionFrame& operator=(const DestructionFrame&) = delete;
};

DestructionFrame* DestructionFrame::innermost = nullptr;

// The name and UID of an object for the log.
std::wstring describeObject(const OqaBase* object) {
    return formatString(L"%s %d", object->getRuntimeClass()->name.c_str(), object->objectUID);
}

// Moves the running walks past a node that leaves its list.
void leaveChildWalks(const BasicLink* node) {
    for (ChildWalk* walk = ChildWalk::innermost; walk; walk = walk->outer) {
        if (walk->current == node) walk->current = nullptr;
        if (walk->following == node) walk->following = node->parent ? node->next : nullptr;
    }
}

// Visits each child that is neither inactive nor marked for destruction, and
// deletes each child marked before or during its visit. Touches nothing of the
// parent after the walk, which may have gone with its children.
template <typename Visit>
void walkChildren(BasicLink* parent, Visit visit) {
    ChildWalk walk;
    for (walk.current = parent->firstChild; walk.current; walk.current = walk.following) {
        walk.following = walk.current->next;
        OqaBase* child = static_cast<OqaBase*>(walk.current);
        if (isLive(child)) {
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
    ObjectTally::charge(this);
}

OqaBase::~OqaBase() {
    // Its children, and whatever their destructors delete, must not delete it again.
    DestructionFrame frame(this);
    leaveChildWalks(this);
    ObjectTally::release(this);
    // Registered objects leave through requestDelete, whose net-delete
    // unregisters them first.
    if (isValidUID() && RemoteCallRole::getCurrent())
        OQA_FATAL(L"Deletion of registered object %d is not allowed (use NETDELETE instead).", objectUID);
    // Children, last first.
    deleteChildrenLastFirst();
    // Out of the engine's list; BasicLink's destructor takes it out of its parent.
    if (ownerLink.parent) {
        if (OQA) OQA->leaveLiveObjectWalks(&ownerLink);
        ownerLink.parent->unlinkChild(&ownerLink);
    }
    // Every reference still here becomes NULL and its holder is told, in
    // the order the references were set.
    referrers.clearReferences();
}

// A registered object goes on every peer through the root's net-delete;
// anything else goes at once. One whose destruction is under way, or that
// holds an object whose destruction is, stays for that destruction.
void OqaBase::requestDelete() {
    if (isDestructionUnderWay()) {
        OQA_LOG(L"%s is being destroyed already, or holds an object that is: not deleted again.",
                describeObject(this).c_str());
        return;
    }
    DestructionFrame frame(this);
    RemoteCallRole* role = RemoteCallRole::getCurrent();
    if (isValidUID() && role && role->netDeleteObject(this)) return;
    delete this;
}

bool OqaBase::isDestructionUnderWay() const {
    for (const DestructionFrame* frame = DestructionFrame::innermost; frame; frame = frame->outer) {
        // The walk up from a frame's object ends at the next frame's object:
        // what lies above it is that frame's walk.
        const BasicLink* stop = frame->outer ? frame->outer->object : nullptr;
        int32_t steps = 0;
        for (const BasicLink* link = frame->object; link && steps <= maxDepth; link = link->parent, ++steps) {
            if (link == this) return true;
            if (link == stop) break;
        }
    }
    return false;
}

bool OqaBase::deleteOwned(ObjectReference& field, OwnedPlace place) {
    if (!field.target) return false;
    // Held while the field is cleared: the holder's handler of the clearing
    // may delete the object.
    ObjectRef<OqaBase> held(nullptr);
    held.set(field.target);
    field.setTarget(nullptr);
    OqaBase* object = held.get();
    held.set(nullptr);
    if (!object || object == this || isDescendantOf(object)) return false;
    if (place == OWNED_OUTSIDE_TREE && object->parent) return false;
    if (object->isDestructionUnderWay()) {
        OQA_LOG(L"%s names %s as its own, whose destruction is under way: left to it.", describeObject(this).c_str(),
                describeObject(object).c_str());
        return false;
    }
    // What the owned object's destruction deletes must not reach this
    // object: it may be going through a plain delete (no frame of its own
    // yet), or, outside a destructor, its own code still runs after this.
    DestructionFrame frame(this);
    object->requestDelete();
    return true;
}

void OqaBase::deleteChildrenLastFirst() {
    while (BasicLink* last = lastChild) {
        OqaBase* child = static_cast<OqaBase*>(last);
        // Watched: a child whose destruction is under way elsewhere, or whose
        // net-delete a peer's packet had refused, is still here afterwards and
        // only leaves the list.
        ObjectRef<OqaBase> watch(nullptr);
        watch.set(child);
        if (!child->isDestructionUnderWay()) child->requestDelete();
        if (watch.get() == child && child->parent == this) {
            watch.set(nullptr);
            leaveChildWalks(child);
            unlinkChild(child);
        }
    }
}

void OqaBase::tick(double time, double delta) {
    updateState(time, delta);
    walkChildren(this, [time, delta](OqaBase* child) { child->tick(time, delta); });
}

void OqaBase::render() {
    walkChildren(this, [](OqaBase* child) { child->render(); });
}

OqaBase* OqaBase::pick(int* counter) {
    if (bDisabled) return nullptr;
    OqaBase* result = nullptr;
    for (BasicLink* link = lastChild; link; link = link->prev) {
        OqaBase* child = static_cast<OqaBase*>(link);
        if (!isLive(child)) continue;
        result = child->pick(counter);
        if (result && (*counter)-- <= 0) return result;
    }
    if (isUnderPointer() && (*counter)-- <= 0) return this;
    return result;
}

bool OqaBase::previewEvent(Event* event) {
    if (bDisabled) return true;
    // An ancestor's handler may delete this object.
    ObjectRef<OqaBase> self(nullptr);
    self.set(this);
    OqaBase* parentObject = getParentObject();
    if (parentObject && parentObject->previewEvent(event)) return true;
    if (!self) return true;
    return handlePreviewEvent(event);
}

bool OqaBase::bubbleEvent(Event* event) {
    if (bDisabled) return false;
    // The handler may delete this object or its parent.
    ObjectRef<OqaBase> parentRef(nullptr);
    parentRef.set(getParentObject());
    if (handleBubbledEvent(event)) return true;
    return parentRef && parentRef->bubbleEvent(event);
}

bool OqaBase::handlePreviewEvent(Event* event) {
    return pEventDelegate && pEventDelegate->handlePreviewEvent(event);
}

bool OqaBase::handleEvent(Event* event) { return pEventDelegate && pEventDelegate->handleEvent(event); }

bool OqaBase::handleBubbledEvent(Event* event) {
    return pEventDelegate && pEventDelegate->handleBubbledEvent(event);
}

void OqaBase::onOQAmodeChange(int, int) {}

void OqaBase::local_deleteChildren() { destroyChildren(); }

void OqaBase::local_addChild(ReceivedPacket* from, OqaBase* object) {
    if (!object) return;
    // From a peer, a child that breaks the tree makes its packet malformed.
    if (const wchar_t* reason = whyCannotAdopt(object)) {
        if (RemoteCallRole::refuse(from, reason)) return;
    }
    adoptChild(object);
}

void OqaBase::adoptChild(OqaBase* object) {
    if (const wchar_t* reason = whyCannotAdopt(object)) OQA_FATAL(L"Cannot adopt a child: %s.", reason);
    // An object still in another list leaves it first.
    if (object->parent) {
        leaveChildWalks(object);
        object->parent->unlinkChild(object);
    }
    appendChild(object);
}

void OqaBase::local_removeChild(OqaBase* object) {
    if (object && object->parent == this) unlinkChild(object);
}

OqaBase* OqaBase::getParentObject() const { return dynamic_cast<OqaBase*>(parent); }

Context* OqaBase::findContext() {
    for (OqaBase* object = this; object; object = object->getParentObject())
        if (Context* context = Oqa::contextHooks.fromObject(object)) return context;
    OQA_FATAL(L"Could not find any Context object.");
}

void OqaBase::notifyReferrers() {
    // A holder may clear or move its reference: the next one is taken first,
    // and references moved to the end are not visited twice.
    ObjectReference* last = static_cast<ObjectReference*>(referrers.lastChild);
    for (ObjectReference* ref = referrers.getFirst(); ref;) {
        ObjectReference* following = ref == last ? nullptr : ref->getNextReferrer();
        if (isLive(ref)) {
            Event event;
            event.type = EVENT_REFERRER_NOTICE;
            event.sender = this;
            event.param1 = reinterpret_cast<intptr_t>(ref);
            dispatchEvent(OQA->pPointerEventManager, &event, ref->holder);
        }
        ref = following;
    }
}

bool OqaBase::isDisabledInChain() const {
    for (const BasicLink* link = this; link; link = link->parent) {
        const OqaBase* object = dynamic_cast<const OqaBase*>(link);
        if (object && object->bDisabled) return true;
    }
    return false;
}

bool OqaBase::isUnderPointerTop() const {
    PointerEventManager* manager = OQA ? OQA->pPointerEventManager : nullptr;
    return manager && manager->hoverObject.get() == this;
}

bool OqaBase::hasFocus() const {
    PointerEventManager* manager = OQA ? OQA->pPointerEventManager : nullptr;
    return manager && manager->focusObject.get() == this;
}

bool OqaBase::hasFocusWithin() const {
    PointerEventManager* manager = OQA ? OQA->pPointerEventManager : nullptr;
    return manager && manager->isFocusWithin(this);
}

bool OqaBase::isDescendantOf(const OqaBase* object) const {
    if (!object) return false;
    // Bounded: a cycle made by writing the links directly ends the walk.
    int32_t steps = 0;
    for (const BasicLink* link = this; link && steps <= maxDepth; link = link->parent, ++steps)
        if (link == object) return true;
    return false;
}

void OqaBase::destroyChildren() { deleteChildrenLastFirst(); }

void OqaBase::addPropertiesTo(PropertyContainer* container) {
    container->appendChild(new PropertyInt(
        L"objectUID", Property::PROPERTY_NOT_REPLICATED | Property::PROPERTY_NO_LOCAL_COPY, &objectUID));
    PropertyContainer* states = new PropertyContainer(L"StateBase", 0);
    StateBase::addPropertiesTo(states);
    container->appendChild(states);
}

PropertyContainer* OqaBase::makePropertyTree() {
    PropertyContainer* tree = new PropertyContainer(
        formatString(L"%s (%08lx)", getRuntimeClass()->name.c_str(),
                     static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this))),
        0);
    addPropertiesTo(tree);
    return tree;
}

void OqaBase::netSerialize(Packet& packet) {
    // The values, in the order addPropertiesTo appended them.
    PropertyContainer* tree = makePropertyTree();
    tree->netSerializeProperty(packet);
    delete tree;
    // The marker, least significant byte first. Packets come from files
    // and peers as well as from this program, so a wrong one marks the
    // packet malformed instead of stopping the program.
    if (packet.flags & PACKET_PERSISTENT) {
        uint8_t marker[4];
        for (int i = 0; i < 4; ++i) marker[i] = static_cast<uint8_t>(NETSERIALIZE_MARKER >> (8 * i));
        packet.doBytes(marker, 4);
        if (!packet.bWriting && !packet.hasError()) {
            uint32_t read = 0;
            for (int i = 0; i < 4; ++i) read |= uint32_t{marker[i]} << (8 * i);
            if (read != NETSERIALIZE_MARKER) packet.setError(L"marker==0xfefdfcfb");
        }
        if (packet.hasError()) return;
    }
    // The child list.
    netSerializeChildren(packet, false);
}

void OqaBase::netSerializeState(Packet& packet) { netSerializeChildren(packet, true); }

void OqaBase::netSerializeChildren(Packet& packet, bool bStateList) {
    bool hasChildren = firstChild != nullptr;
    packet.doBool(&hasChildren);
    if (!hasChildren) return;
    if (packet.bWriting) {
        // Destruction and inactivity do not matter here.
        const bool network = (packet.flags & PACKET_NETWORK) != 0;
        for (BasicLink* link = firstChild; link; link = link->next) {
            OqaBase* child = static_cast<OqaBase*>(link);
            const bool listed = bStateList ? child->objectUID > 0
                                           : !child->bTransient && (!network || child->objectUID > 0);
            if (listed) packet.doPointer2(&child);
        }
        OqaBase* end = nullptr;
        packet.doPointer2(&end);
        return;
    }
    // Every reference takes at least one byte, so the list ends with the input.
    for (;;) {
        OqaBase* child = nullptr;
        if (!packet.doPointer2(&child) || !child) return;  // NULL, or the packet is malformed
        if (isDescendantOf(child)) {
            // This object or one of its ancestors: the tree would become a cycle.
            packet.setError(L"child is the object itself or one of its ancestors");
            return;
        }
        if (whyCannotAdopt(child)) {
            packet.setError(L"object tree too deep");
            return;
        }
        adoptChild(child);
    }
}

// The senders: each call goes to the peers that run it and runs here when
// this side runs it (at once when no role is current).
void OqaBase::deleteChildren() { DeleteChildrenRPC::send(this); }

void OqaBase::addChild(OqaBase* object) { AddChildRPC::send(this, object); }

void OqaBase::removeChild(OqaBase* object) { RemoveChildRPC::send(this, object); }

void OqaBase::netPostReplicateAll() { PostReplicateRPC::send(this); }

void OqaBase::local_postReplicate(ReceivedPacket* from) {
    if (acceptsReplicated(from)) netPostReplicate();
}

void OqaBase::netPostReplicateLateAll() { PostReplicateLateRPC::send(this); }

void OqaBase::setState(int32_t newState) { SetStateRPC::send(this, newState); }

void OqaBase::gotoState(int32_t newState, double delay) { GotoStateRPC::send(this, newState, delay); }

void OqaBase::local_setState(int32_t newState) {
    state = newState;
    timeInState = 0;
}

void OqaBase::local_gotoState(int32_t newState, double delay) {
    if (delay == 0) {
        StateBase::gotoState(newState, false, 0);
        return;
    }
    // Only the server counts the delay down; clients record the target and
    // learn of the change from the server. Without a role both blocks run.
    serverOnly([&] { StateBase::gotoState(newState, false, delay); });
    clientOnly([&] { setGotoState(newState); });
}
