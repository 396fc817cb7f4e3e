#pragma once
// A new object of a level class at a point, its visuals updated, appended to
// a list or layer of the level.
//
//   auto* plant = placeObject<EditorCavePlant>(front, Vector(-300.0f, -220.0f, 0.0f));
#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

template <class T>
T* placeObject(OqaBase* list, const Vector& at) {
    auto* object = new T();
    object->position = at;
    object->updateVisuals();
    list->appendChild(object);
    return object;
}
