#pragma once
// Typed object references in a packet: a reader that gets an object of
// another class marks the packet malformed and keeps NULL.
#include "engine/core/io/Packet.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"

template <class T>
void doTypedPointer(Packet& packet, T** field) {
    OqaBase* object = *field;
    packet.doPointer2(&object);
    if (packet.bWriting) return;
    T* typed = dynamic_cast<T*>(object);
    if (object && !typed) packet.setError(L"object reference of the wrong class");
    *field = packet.hasError() ? nullptr : typed;
}

template <class T>
void doObjectRef(Packet& packet, ObjectRef<T>& ref) {
    T* object = ref.get();
    doTypedPointer(packet, &object);
    if (!packet.bWriting) ref.set(object);
}
