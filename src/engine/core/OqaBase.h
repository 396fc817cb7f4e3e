#pragma once
// Base of every object of the engine's object model and of the game: a node
// of the object tree that owns its children, a replicated object and a small
// state machine.
#include <cstdint>

#include "engine/core/BasicLink.h"
#include "engine/core/OwnerLink.h"
#include "engine/core/StateBase.h"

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
    // This object's entry in the engine's allObjectsList.
    OwnerLink ownerLink{this};

    // Needs the engine: the object enters its allObjectsList.
    OqaBase();
    // Children go last first, then the object leaves allObjectsList and its parent.
    ~OqaBase() override;

    void requestDelete() override;
    // The state machine, then the children that are neither inactive nor
    // marked for destruction; marked children are deleted on the way.
    virtual void tick(double time, double delta);
    // The same walk over the children, rendering them.
    virtual void render();
    virtual bool isUnderPointer() { return false; }
    virtual void onOQAmodeChange(int oldMode, int newMode);
    virtual void onInputModeChange() {}
    virtual void onLowMemory() {}
    virtual void onPresentationRestored() {}
    // Run on every peer once a new object is built and set up.
    virtual void netPostReplicate() {}
    virtual void netPostReplicateLate() {}
    // requestDelete on the last child until none is left.
    virtual void local_deleteChildren();
    virtual void local_addChild(OqaBase* object);
    virtual void local_removeChild(OqaBase* object);

    bool isDisabledInChain() const;
    // True when the object is this one or one of its ancestors.
    bool isDescendantOf(const OqaBase* object) const;
    // local_deleteChildren on this machine only.
    void destroyChildren();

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
};
