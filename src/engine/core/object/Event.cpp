#include "engine/core/object/Event.h"

#include "engine/core/object/OqaBase.h"

bool dispatchEvent(PointerEventManager* manager, Event* event, OqaBase* target) {
    event->manager = manager;
    event->target = target;
    if (!target) return false;
    // Taken once: the target's own handler may delete it.
    OqaBase* parent = target->getParentObject();
    // 1. Previews, root first; a disabled ancestor answers handled.
    if (parent && parent->previewEvent(event)) return true;
    // 2. The target itself.
    if (!target->bDisabled && target->handleEvent(event)) return true;
    // 3. Bubbling, parent first.
    return parent && parent->bubbleEvent(event);
}

bool sendEvent(PointerEventManager* manager, int type, OqaBase* sender, OqaBase* target) {
    Event event;
    event.type = type;
    event.sender = sender;
    return dispatchEvent(manager, &event, target ? target : sender);
}
