#include "engine/core/object/OwnerLink.h"

OwnerLink::~OwnerLink() {
    // Owns nothing: the members are parts of their objects, and each object
    // leaves the list itself before it goes.
    parent = nullptr;
    firstChild = nullptr;
    lastChild = nullptr;
}
