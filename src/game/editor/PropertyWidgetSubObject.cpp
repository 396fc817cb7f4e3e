/*
 * Switches the inspector to the held object on Ctrl+F, then gives that object the focus. Other
 * events take the plain row's path.
 */
#include "game/editor/PropertyWidgetSubObject.h"

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertySubObject.h"
#include "game/editor/ContextEditor.h"

PropertyWidgetSubObject::PropertyWidgetSubObject(Property* shown) : PropertyWidget(shown) {
    labelPrefix = std::wstring(1, ICON_SUB_OBJECT);
}

bool PropertyWidgetSubObject::handleEvent(Event* event) {
    if (event->type == EVENT_KEY && ctrlKeyDown(DIK_F)) {
        // Read before the inspector switches, because the property belongs to the object shown
        // until then. The cast is unchecked: the row needs a PropertySubObject.
        OqaBase* object = static_cast<PropertySubObject*>(property)->subObject;
        if (ContextEditor* inspector = editor(); inspector && object) {
            inspector->editObject(object);
            if (OQA->pPointerEventManager) OQA->pPointerEventManager->setFocus(object);
        }
        return true;
    }
    return PropertyWidget::handleEvent(event);
}
