#pragma once
// Finds the object under the pointer, keeps the focus object and sends the
// pointer and key events to it.
#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"

class PointerEventManager : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // A network role made current during the update.
    ObjectRef<OqaBase> dispatchRole{this};
    // The virtual pointer at the latest press.
    Vector pressPoint{0, 0, 0};
    // The object last pressed; NULL when none.
    ObjectRef<OqaBase> focusObject{this};
    // The object under the pointer, found every frame.
    ObjectRef<OqaBase> hoverObject{this};

    PointerEventManager() = default;
    ~PointerEventManager() override = default;

    // Once per ticked frame, after the root ticked: picks the object under
    // the pointer, moves the focus on a press and sends click, motion, held
    // and key events to the focus object (to the manager without one).
    void update(OqaBase* root);
    // Focus lost to the old object (param1: the new one), then focus gained
    // to the new one; nothing when it already has the focus.
    void setFocus(OqaBase* object);
    // The object is the focus object or one of its ancestors.
    bool isFocusWithin(const OqaBase* object) const;

private:
    // Events 4 to 7: to the focus object, or to the manager itself.
    void sendPointerEvent(int type);
};
