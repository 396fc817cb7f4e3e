#pragma once
// Writes a reference, or reads one that must name an object of the
// reference's class: anything else marks the packet malformed and reads NULL.
#include "engine/core/io/Packet.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"

template <class T>
void serializeTypedReference(Packet& packet, ObjectRef<T>& reference) {
    OqaBase* object = reference.get();
    packet.doPointer2(&object);
    if (packet.bWriting) return;
    if (object && !object->getRuntimeClass()->isDerivedFrom(&T::classRecord)) {
        packet.setError(L"Pointer to an object of the wrong class.");
        object = nullptr;
    }
    reference.set(static_cast<T*>(object));
}
