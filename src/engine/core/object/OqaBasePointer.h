#pragma once
// An engine object holding a plain pointer to another object, so that the
// pointer can be published, replicated and edited. Nothing clears it when
// the object it points at dies.
#include "engine/core/object/OqaBase.h"

class OqaBasePointer : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    OqaBase* pObject = nullptr;

    OqaBasePointer() = default;
    explicit OqaBasePointer(OqaBase* object) : pObject(object) {}

    // The child list as OqaBase writes it, then pObject as an object reference.
    void netSerializeState(Packet& packet) override;
    // OqaBase's properties, then the PropertyPointer "pObject".
    void addPropertiesTo(PropertyContainer* container) override;
};
