/*
 * Keeps target and the target's referrers list in step, with destruction and packet reads both
 * going through setTarget.
 */
#include "engine/core/object/ObjectReference.h"

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/Event.h"
#include "engine/core/object/OqaBase.h"

ObjectReference::~ObjectReference() { setTarget(nullptr); }

void ObjectReference::serialize(Packet& packet) {
    // A read fills this local copy, so target still names the old object when setTarget unlinks
    // from it.
    OqaBase* object = target;
    packet.doPointer2(&object);
    if (!packet.bWriting) setTarget(object);
}

void ObjectReference::setTarget(OqaBase* object) {
    OqaBase* old = target;
    // Setting the same target again moves this reference to the end of the list.
    if (old) old->referrers.unlinkChild(this);
    target = object;
    if (object) {
        object->referrers.appendChild(this);
        return;
    }
    if (!old) return;
    Event event;
    event.type = EVENT_REFERENCE_CLEARED;
    event.param1 = reinterpret_cast<intptr_t>(this);
    dispatchEvent(OQA ? OQA->pPointerEventManager : nullptr, &event, holder);
}
