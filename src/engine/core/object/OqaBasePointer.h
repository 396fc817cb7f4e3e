#pragma once
// An engine object holding a reference to another object, so that the
// reference can be published, replicated and edited. It reads NULL once the
// object it points at dies.
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"

class OqaBasePointer : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    ObjectRef<OqaBase> pObject{this};

    OqaBasePointer() = default;
    explicit OqaBasePointer(OqaBase* object) { pObject.set(object); }

    // The child list as OqaBase writes it, then pObject as an object reference.
    void netSerializeState(Packet& packet) override;
    // OqaBase's properties, then the PropertyReference "pObject".
    void addPropertiesTo(PropertyContainer* container) override;
};
