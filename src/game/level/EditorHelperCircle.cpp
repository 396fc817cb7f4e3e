/*
 * Lets the editor show, size and store a circle, and offers a coarse test of whether it meets a
 * rectangle. The reference to the in-game circle is only read here, to choose the drawing colour.
 */
#include "game/level/EditorHelperCircle.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorZone.h"
#include "game/level/HelperCollisionCircle.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorHelperCircle, 0x5fa261e5u, OQA_PARENT(A99Object),
                           OQA_LINK_FACTORY(EditorHelperCircle))

EditorHelperCircle::EditorHelperCircle() { editorSkin = lookUpEditorSkin(L"editor_icons:19"); }

EditorHelperCircle::~EditorHelperCircle() = default;

void EditorHelperCircle::render() {
    EditorObject::render();
    if (isEditing()) drawCircle(pHelperCollisionCircle.get() ? 0x8000ffffu : 0xff0000ffu, position, circleRadius);
}

bool EditorHelperCircle::handleEvent(Event* event) {
    if (EditorZone::pointerDistance(this, event, &circleRadius)) return true;
    return EditorObject::handleEvent(event);
}

void EditorHelperCircle::netPostReplicate() {
    EditorObject::netPostReplicate();
    if (isEditing()) pHomeList.set(EditorLevel::theLevel->collisionList.get());
}

void EditorHelperCircle::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyFloat(L"circleRadius", 0, &circleRadius));
}

// Each line rules out one side, and touching edges count as meeting. The test is wider than the
// circle: with radius 50 at the origin, a rectangle whose nearest corner is (45, 45) passes,
// although that corner is about 64 away.
bool EditorHelperCircle::intersectsRect(float left, float top, float right, float bottom) const {
    const float x = position.x;
    const float y = position.y;
    const float r = circleRadius;
    if (left > x + r) return false;
    if (x - r > right) return false;
    if (y - r > top) return false;
    return bottom <= y + r;
}
