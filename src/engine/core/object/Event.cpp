#include "engine/core/object/Event.h"

#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"

bool dispatchEvent(PointerEventManager* manager, Event* event, OqaBase* target) {
    event->manager = manager;
    event->target = target;
    if (!target) return false;
    // Any handler may delete the target or its parent: both are watched
    // through references and the walk stops when one of them goes.
    ObjectRef<OqaBase> targetRef(nullptr);
    targetRef.set(target);
    ObjectRef<OqaBase> parentRef(nullptr);
    parentRef.set(target->getParentObject());
    // Previews, root first; a disabled ancestor answers handled.
    if (parentRef && parentRef->previewEvent(event)) return true;
    // The target itself.
    if (!targetRef) return false;
    if (!target->bDisabled && target->handleEvent(event)) return true;
    // Bubbling, parent first.
    return parentRef && parentRef->bubbleEvent(event);
}

bool sendEvent(PointerEventManager* manager, int type, OqaBase* sender, OqaBase* target) {
    Event event;
    event.type = type;
    event.sender = sender;
    return dispatchEvent(manager, &event, target ? target : sender);
}
