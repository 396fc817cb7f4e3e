#pragma once
// The references that point at one object, in the order they were set.
// Its children are ObjectReferences owned by their holders.
#include "engine/core/object/BasicLink.h"

class ObjectReference;

class ReferrerList : public BasicLink {
public:
    ReferrerList() = default;
    // Clears every reference still in the list.
    ~ReferrerList() override;

    // Sets each reference, first to last, to NULL: it leaves the list and its
    // holder gets EVENT_REFERENCE_CLEARED.
    void clearReferences();
    ObjectReference* getFirst() const;
};
