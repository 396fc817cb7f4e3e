/*
 * Handles Ctrl+X for a class entry, whether the key reaches the row itself or bubbles up from a
 * child row. Both handlers call placePrototype and end the key even when it placed nothing; other
 * events go to the folding container.
 */
#include "game/editor/PropertyWidgetClass.h"

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyClass.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObject.h"

PropertyWidgetClass::PropertyWidgetClass(Property* shown) : PropertyWidgetContainer(shown) { expanded = false; }

bool PropertyWidgetClass::handleEvent(Event* event) {
    if (event->type == EVENT_KEY && ctrlKeyDown(DIK_X)) {
        placePrototype();
        return true;
    }
    return PropertyWidgetContainer::handleEvent(event);
}

bool PropertyWidgetClass::handleBubbledEvent(Event* event) {
    if (event->type == EVENT_KEY && ctrlKeyDown(DIK_X)) {
        placePrototype();
        return true;
    }
    return PropertyWidgetContainer::handleBubbledEvent(event);
}

bool PropertyWidgetClass::placePrototype() {
    auto* shown = dynamic_cast<PropertyClass*>(property);
    EditorLevel* level = EditorLevel::theLevel;
    auto* prototype = shown ? dynamic_cast<EditorObject*>(shown->instance) : nullptr;
    // Leaving here, or below when no home list was found, keeps the instance in the property, so a
    // later Ctrl+X can still place it.
    if (!prototype || !level) return false;
    // Its post-load steps choose its home list in the edited level.
    prototype->netPostReplicate();
    prototype->netPostReplicateLate();
    OqaBase* home = prototype->pHomeList.get();
    if (!home) return false;
    home->appendChild(prototype);
    // Under the pointer, in the plane of the level.
    const Vector pointer = level->pointerPos;
    // moveBy is given the difference to the pointer: from (10, 10, 5) to a pointer at (30, 40)
    // that is (20, 30, -5), which brings z to 0.
    prototype->moveBy(pointer.x - prototype->position.x, pointer.y - prototype->position.y, -prototype->position.z);
    sendEvent(OQA->pPointerEventManager, EditorObject::EVENT_CHANGED, this, prototype);
    // The level owns it now.
    shown->instance = nullptr;
    return true;
}
