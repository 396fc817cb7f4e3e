#pragma once
#include "engine/core/object/BasicLink.h"

class OqaBase;

// A link that stands for an object in a list (the engine's allObjectsList);
// it owns nothing.
class OwnerLink : public BasicLink {
public:
    OqaBase* owner;

    explicit OwnerLink(OqaBase* owner) : owner(owner) {}
    ~OwnerLink() override;
};
