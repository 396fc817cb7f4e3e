#pragma once
// A pointer to an object that is not owned. It registers itself in its
// target's referrers and becomes NULL when the target is destroyed, telling
// its holder with EVENT_REFERENCE_CLEARED.
#include "engine/core/object/BasicLink.h"

class OqaBase;
class Packet;

class ObjectReference : public BasicLink {
public:
    // The referenced object, or NULL.
    OqaBase* target = nullptr;
    // Told when the reference is cleared; never changes.
    OqaBase* const holder;

    explicit ObjectReference(OqaBase* holder) : holder(holder) {}
    // Lets go of the target; a holder destroyed with a live target is told.
    ~ObjectReference() override;

    // Leaves the old target's referrers and joins the new one's at the end.
    // Becoming NULL from a target sends EVENT_REFERENCE_CLEARED to the holder.
    void setTarget(OqaBase* object);
    // Writes the target as an object reference, or reads one and applies it
    // as setTarget does, event included. A malformed packet reads NULL.
    void serialize(Packet& packet);
    ObjectReference* getNextReferrer() const { return static_cast<ObjectReference*>(next); }
};

// The reference for one referenced type.
template <class T>
class ObjectRef : public ObjectReference {
public:
    explicit ObjectRef(OqaBase* holder) : ObjectReference(holder) {}

    T* get() const { return static_cast<T*>(target); }
    void set(T* object) { setTarget(object); }
    ObjectRef& operator=(T* object) {
        setTarget(object);
        return *this;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return target != nullptr; }
};
