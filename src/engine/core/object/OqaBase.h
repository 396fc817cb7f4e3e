#pragma once
// Base of every object of the engine's object model and of the game: a node
// of the object tree that owns its children, a replicated object and a small
// state machine.
#include <cstdint>
#include <vector>

#include "engine/core/object/BasicLink.h"
#include "engine/core/object/OwnerLink.h"
#include "engine/core/object/ReferrerList.h"
#include "engine/core/object/StateBase.h"

class Context;
struct Event;
class ObjectReference;
class ObjectTally;
class Packet;
class PropertyContainer;
class ReceivedPacket;

class OqaBase : public BasicLink, public StateBase {
    OQA_DECLARE_CLASS();

public:
    bool bVisible = true;
    // Takes no part in visibility, bounds and point tests.
    bool bSkipVisibility = false;
    // Receives no events; hides itself and its subtree from picking.
    bool bDisabled = false;
    // Never written into a child list.
    bool bTransient = false;
    // Network-wide identifier; -1: none.
    int32_t objectUID = -1;
    // Where the event handlers forward to.
    OqaBase* pEventDelegate = nullptr;
    // The references that point at this object, in the order they were set.
    ReferrerList referrers;
    // This object's entry in the engine's allObjectsList.
    OwnerLink ownerLink{this};
    // The tally that was open when the object was made; NULL: none.
    ObjectTally* tally = nullptr;
    // The once-only calls (RPC::ONCE) that have run on it here.
    std::vector<const RuntimeClass*> onceCallsTaken;

    // Needs the engine: the object enters its allObjectsList and is charged
    // to the open tally.
    OqaBase();
    // Children go last first, then the object leaves allObjectsList, every
    // reference to it is cleared and it leaves its parent.
    ~OqaBase() override;

    void requestDelete() override;
    // The state machine, then the children that are neither inactive nor
    // marked for destruction; marked children are deleted on the way.
    virtual void tick(double time, double delta);
    // The same walk over the children, rendering them.
    virtual void render();
    // The object under the pointer, front to back: the children last first,
    // then this object. Each hit takes the counter's value and decrements it;
    // the first hit that took 0 or less is the answer. A disabled object hides
    // its subtree.
    virtual OqaBase* pick(int* counter);
    virtual bool isUnderPointer() { return false; }
    // Asks the parent first, so the root previews first; a disabled object
    // swallows the event (answers handled).
    virtual bool previewEvent(Event* event);
    // This object's handler, then the parent's bubbleEvent; a disabled object
    // stops the bubbling.
    virtual bool bubbleEvent(Event* event);
    // These three forward to pEventDelegate; false without one.
    virtual bool handlePreviewEvent(Event* event);
    virtual bool handleEvent(Event* event);
    virtual bool handleBubbledEvent(Event* event);
    virtual void onOQAmodeChange(int oldMode, int newMode);
    virtual void onInputModeChange() {}
    virtual void onLowMemory() {}
    virtual void onPresentationRestored() {}
    // Writes or reads the whole state: the property tree's values, a marker in
    // persistent packets, then the child list. Children that are transient,
    // or without UID in a network packet, are left out. A reader appends the
    // listed objects as its last children. A bad marker, an unknown object or
    // a child that would close a cycle or make the tree deeper than
    // BasicLink::maxDepth marks the packet malformed; the caller
    // checks the packet's error once at the end.
    virtual void netSerialize(Packet& packet);
    // The child list only, listing exactly the children with a UID above 0.
    // Replicated classes call it first, then handle their own fields.
    virtual void netSerializeState(Packet& packet);
    // Run on every peer once a new object is built and set up.
    virtual void netPostReplicate() {}
    virtual void netPostReplicateLate() {}
    // Whether netPostReplicate may run on what from's packet (a peer's copy
    // of the object, or its call) left in it: false once that packet is
    // refused. Asked before netPostReplicate of a copy or a call; NULL (this
    // program's own) refuses nothing, and netPostReplicate stops with its
    // fatal error where it must.
    virtual bool acceptsReplicated(ReceivedPacket*) { return true; }
    // The handler of netPostReplicateAll: acceptsReplicated, then
    // netPostReplicate.
    void local_postReplicate(ReceivedPacket* from);
    // requestDelete on the last child until none is left.
    virtual void local_deleteChildren();
    // A child that cannot be adopted (BasicLink::whyCannotAdopt) is refused
    // through the context when a peer's command asked for it, and is a fatal
    // error otherwise (NULL context: this program's own call).
    virtual void local_addChild(ReceivedPacket* from, OqaBase* object);
    virtual void local_removeChild(OqaBase* object);
    // A PropertyInt "objectUID" (flags 3), then the container "StateBase" with
    // the state properties. Subclasses append their own after calling this.
    void addPropertiesTo(PropertyContainer* container) override;

    // Registered with the network role.
    bool isValidUID() const { return objectUID > 0; }
    // The parent as an engine object; NULL at the root.
    OqaBase* getParentObject() const;
    // This object or the nearest ancestor that is a Context; fatal without one.
    Context* findContext();
    // Sends EVENT_REFERRER_NOTICE to the holder of every active reference
    // to this object, in list order.
    void notifyReferrers();
    bool isDisabledInChain() const;
    // This object is the one the pointer event manager found under the
    // pointer this frame.
    bool isUnderPointerTop() const;
    // This object is the focus object.
    bool hasFocus() const;
    // The focus object is this object or lies in its subtree.
    bool hasFocusWithin() const;
    // True when the object is this one or one of its ancestors (looked for
    // up to maxDepth levels up).
    bool isDescendantOf(const OqaBase* object) const;
    // local_deleteChildren on this machine only.
    void destroyChildren();

    // True while this object, or an object in its subtree, is being
    // destroyed: a requestDelete or an OqaBase destructor of it is running,
    // or it is deleting what it owns (deleteOwned). Deleting it then would
    // destroy that object a second time; requestDelete leaves it (logged).
    bool isDestructionUnderWay() const;
    // Where an object named by a field must lie for the field's holder to own
    // it: outside the tree (no parent), or anywhere.
    enum OwnedPlace { OWNED_OUTSIDE_TREE, OWNED_ANYWHERE };
    // The one way a destructor (or whoever lets go of it) deletes what a
    // field of this object names as its own: the field is cleared, then the
    // object is deleted unless it is not this object's to delete: it is this
    // object or one of its ancestors, it lies in the tree where the place
    // says it is not owned, or its destruction or that of an object inside
    // it is under way (a peer's state may name any object in a field).
    // Fields are let go of one at a time: an object that goes clears every
    // other reference to it. True when it was deleted.
    bool deleteOwned(ObjectReference& field, OwnedPlace place);
    // Written after the property tree of a persistent packet.
    static constexpr uint32_t NETSERIALIZE_MARKER = 0xFEFDFCFB;
    // A new container named "ClassName (address)" filled by addPropertiesTo;
    // the caller deletes it.
    PropertyContainer* makePropertyTree();

    // Tree changes for every peer.
    void deleteChildren();
    void addChild(OqaBase* object);
    void removeChild(OqaBase* object);
    void netPostReplicateAll();
    void netPostReplicateLateAll();

    // Sets the state at once on every peer; no hook, the target and the
    // countdown stay as they are.
    void setState(int32_t newState);
    void local_setState(int32_t newState);
    // Goes to the state on every peer; with a delay only the server counts
    // it down, clients record the target.
    void gotoState(int32_t newState, double delay);
    void local_gotoState(int32_t newState, double delay);

private:
    // The has-children bool, then a reference per listed child and NULL.
    // bStateList: list exactly the children with a UID above 0.
    void netSerializeChildren(Packet& packet, bool bStateList);
    // Leaves the old parent, if any, and becomes the last child here; fatal
    // when it cannot be adopted.
    void adoptChild(OqaBase* object);
    // requestDelete on the last child until none is left; a child that is
    // still there afterwards (its destruction is under way elsewhere, or a
    // peer's packet had its net-delete refused) leaves the list instead.
    void deleteChildrenLastFirst();
};
