#include "engine/core/PointerEventManager.h"

#include <cmath>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/object/Event.h"
#include "engine/core/rpc/RemoteCallRole.h"

OQA_IMPLEMENT_CLASS(PointerEventManager, OQA_PARENT(OqaBase), OQA_NO_FACTORY)

namespace {

// A click is a release closer than this to the press point (logical units).
constexpr float CLICK_DISTANCE = 2.0f;

}  // namespace

void PointerEventManager::setFocus(OqaBase* object) {
    OqaBase* old = focusObject.get();
    if (old == object) return;
    // The old focus hears who takes over; its handler may delete the new one.
    ObjectRef<OqaBase> next(nullptr);
    next.set(object);
    if (old) {
        Event event;
        event.type = EVENT_FOCUS_LOST;
        event.sender = this;
        event.param1 = reinterpret_cast<intptr_t>(object);
        dispatchEvent(this, &event, old);
    }
    focusObject.set(next.get());
    if (OqaBase* focus = focusObject.get()) sendEvent(this, EVENT_FOCUS_GAINED, this, focus);
}

bool PointerEventManager::isFocusWithin(const OqaBase* object) const {
    OqaBase* focus = focusObject.get();
    return focus && focus->isDescendantOf(object);
}

void PointerEventManager::sendPointerEvent(int type) {
    OqaBase* focus = focusObject.get();
    sendEvent(this, type, this, focus ? focus : this);
}

void PointerEventManager::update(OqaBase* root) {
    OqaInput* input = OQA->pInput;
    if (!input || !root) return;

    // The dispatch role is current while the events go out; the role
    // current before comes back at the end.
    RemoteCallRole* previousRole = RemoteCallRole::getCurrent();
    RemoteCallRole* role = dynamic_cast<RemoteCallRole*>(dispatchRole.get());
    if (role) RemoteCallRole::makeCurrent(role);

    // The object under the pointer; Tab held picks the second one.
    int counter = input->isKeyPressed(DIK_TAB) ? 1 : 0;
    hoverObject.set(root->pick(&counter));

    // A focus object that left the running tree loses the focus.
    if (OqaBase* focus = focusObject.get(); focus && (focus->bInactive || focus->isDisabledInChain()))
        setFocus(nullptr);

    // A press of touch point 0 moves the focus to what is under the
    // pointer, or clears it.
    if (input->isPointerDown(0)) {
        pressPoint = input->pointer;
        OqaBase* hover = hoverObject.get();
        if (hover != focusObject.get() && !(hover && hover->isDisabledInChain())) setFocus(hover);
    }

    // Click: a release near the press point.
    if (input->isPointerUp(0)) {
        Vector d = input->pointer - pressPoint;
        if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < CLICK_DISTANCE) sendPointerEvent(EVENT_CLICK);
    }

    // Motion.
    const Vector& motion = input->pointerMotion;
    if (motion.x != 0 || motion.y != 0 || motion.z != 0) sendPointerEvent(EVENT_POINTER_MOVED);

    // Held.
    if (input->isPointerPressed(0)) sendPointerEvent(EVENT_POINTER_HELD);

    // Keys and typed characters.
    if (input->getRepeatedKey() != 0 || input->typedChar != 0) sendPointerEvent(EVENT_KEY);

    // The role current before.
    if (role) RemoteCallRole::makeCurrent(previousRole);
}
