#include "engine/core/object/ReferrerList.h"

#include "engine/core/object/ObjectReference.h"

ReferrerList::~ReferrerList() {
    // The references belong to their holders: BasicLink must find none left.
    clearReferences();
}

void ReferrerList::clearReferences() {
    while (firstChild) static_cast<ObjectReference*>(firstChild)->setTarget(nullptr);
}

ObjectReference* ReferrerList::getFirst() const { return static_cast<ObjectReference*>(firstChild); }
