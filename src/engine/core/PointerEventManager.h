#pragma once
// Dispatches pointer events to the objects under the pointer.
#include "engine/core/object/OqaBase.h"

class Context;

class PointerEventManager : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    PointerEventManager() = default;
    ~PointerEventManager() override = default;

    // Once per ticked frame, after the root context ticked.
    void update(Context* root);
};
