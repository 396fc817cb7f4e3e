/*
 * Holds a path vertex's position and tangent and tells its referrers when a setter changes either.
 * Segments answer that notice by measuring themselves again.
 */
#include "game/level/EditorBezierVertex.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorBezierVertex, 0xce35eae6u, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(EditorBezierVertex))

EditorBezierVertex::EditorBezierVertex() = default;

EditorBezierVertex::~EditorBezierVertex() = default;

// The value is stored before the notice, since a segment reads it while handling the notice.
void EditorBezierVertex::setVertex(float x, float y, float z) {
    vertex = Vector(x, y, z);
    notifyReferrers();
}

void EditorBezierVertex::setTangent(float x, float y, float z) {
    tangent = Vector(x, y, z);
    notifyReferrers();
}

// The properties point straight at the x and y floats, bypassing the setters. z is not listed.
void EditorBezierVertex::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    auto* position = new PropertyContainer(L"vertex", 0);
    position->appendChild(new PropertyFloat(L"x", 0, &vertex.x));
    position->appendChild(new PropertyFloat(L"y", 0, &vertex.y));
    container->appendChild(position);
    auto* control = new PropertyContainer(L"tangent", 0);
    control->appendChild(new PropertyFloat(L"x", 0, &tangent.x));
    control->appendChild(new PropertyFloat(L"y", 0, &tangent.y));
    container->appendChild(control);
}
