/*
 * Adds key commands and a drawn link to the text row of a pointer property. Key events are
 * inspected in the preview step, before the text row's own handling, and use the object currently
 * hovered by the pointer event manager. The same grabbable test decides both what Ctrl+G stores
 * and which colour the row takes, so the colour matches the result of the key.
 */
#include "game/editor/PropertyWidgetPointer.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Skin.h"
#include "game/editor/ContextEditor.h"
#include "game/editor/ContextResourcePicker.h"
#include "game/level/EditorLevel.h"
#include "menu/ContextManager.h"

PropertyWidgetPointer::PropertyWidgetPointer(Property* shown) : PropertyWidgetText(shown) {}

// The cast is unchecked, so the row must only be made for a PropertyPointer.
PropertyPointer* PropertyWidgetPointer::pointer() const { return static_cast<PropertyPointer*>(property); }

OqaBase* PropertyWidgetPointer::underPointer() {
    return OQA->pPointerEventManager ? OQA->pPointerEventManager->hoverObject.get() : nullptr;
}

// A property without a required class takes any object, or any shared skin when it is a resource.
// Otherwise the candidate's runtime class must derive from the required one.
OqaBase* PropertyWidgetPointer::grabbable(OqaBase* under) const {
    if (!under) return nullptr;
    const RuntimeClass* required = pointer()->pointerClass;
    if (property->flags & Property::PROPERTY_RESOURCE) {
        // A renderable's shared skin of the required class.
        auto* renderable = dynamic_cast<Renderable*>(under);
        if (!renderable || renderable->bOwnsSkin || !renderable->pSkin) return nullptr;
        Skin* skin = renderable->pSkin;
        return !required || skin->getRuntimeClass()->isDerivedFrom(required) ? skin : nullptr;
    }
    return !required || under->getRuntimeClass()->isDerivedFrom(required) ? under : nullptr;
}

uint32_t PropertyWidgetPointer::grabColor() const {
    const PointerEventManager* events = OQA->pPointerEventManager;
    OqaBase* under = underPointer();
    // Without focus inside this row the colour stays plain, since Ctrl+G would not reach it.
    if (!events || !under || !events->isFocusWithin(this)) return PLAIN;
    return grabbable(under) ? GRAB_FITS : GRAB_REFUSED;
}

bool PropertyWidgetPointer::handlePreviewEvent(Event* event) {
    if (event->type != EVENT_KEY) return PropertyWidgetText::handlePreviewEvent(event);
    PropertyPointer* field = pointer();
    if (ctrlKeyDown(DIK_B)) {
        // The picker for a resource field.
        ContextEditor* inspector = editor();
        ContextManager* screens = GLOBAL ? GLOBAL->pContextManager : nullptr;
        // The picker opens only for a resource field with an inspector, a picker and a context
        // manager at hand. It receives the address of the pointer, not its value, and is set up
        // before it is pushed.
        if ((property->flags & Property::PROPERTY_RESOURCE) && inspector && inspector->picker && screens) {
            inspector->picker->open(inspector->editedObject.get(), field->pData, field->pointerClass);
            screens->push(inspector->picker.get());
        }
        return true;
    }
    if (ctrlKeyDown(DIK_G)) {
        if (OqaBase* grabbed = grabbable(underPointer())) {
            field->setPointer(grabbed);
            sendEdited();
        }
        return true;
    }
    if (ctrlKeyDown(DIK_F)) {
        // The target is read first, so nothing below touches the row's members once the inspector
        // has switched to another object.
        OqaBase* pointed = *field->pData;
        // A pointer class outside the OqaBase family must not be followed as an object; no class
        // at all counts as an object.
        const bool bObjects = !field->pointerClass || field->pointerClass->isDerivedFrom(&OqaBase::classRecord);
        if (ContextEditor* inspector = editor(); inspector && pointed && bObjects &&
                                                  !(property->flags & Property::PROPERTY_RESOURCE)) {
            inspector->editObject(pointed);
            if (OQA->pPointerEventManager) OQA->pPointerEventManager->setFocus(pointed);
        }
        return true;
    }
    return PropertyWidgetText::handlePreviewEvent(event);
}

void PropertyWidgetPointer::render() {
    // Set before the base render so that this frame is drawn in the current colour.
    color = grabColor();
    PropertyWidgetText::render();

    // A line to the pointed object and, when it can be picked, a ring round it.
    auto* pointed = dynamic_cast<Renderable*>(*pointer()->pData);
    if (!pointed || (property->flags & Property::PROPERTY_RESOURCE)) return;
    // The row and the pointed object may live in different contexts, so the object's points are
    // converted into the row's context before drawing.
    const Context* here = contextOf(this);
    const Context* there = contextOf(pointed);
    if (!here || !there || !here->pCamera || !there->pCamera) return;
    const Vector from = local2world(Vector());
    const Vector to = here->convertPointFrom(there, pointed->position.x, pointed->position.y, pointed->position.z);
    Rect(from.x, from.y, to.x, to.y).drawLine(0xFF808080u, 0xFFFFFFFFu);
    // A disabled object still gets the line but no ring.
    if (pointed->bDisabled) return;
    const Vector centre =
        here->convertPointFrom(there, pointed->boundsCentre.x, pointed->boundsCentre.y, pointed->boundsCentre.z);
    const float radius = pointed->boundsRadius / there->pCamera->getDepthScale(0.0f);
    constexpr int kPointerRingPoints = 64;
    for (int i = 0; i < kPointerRingPoints; ++i) {
        // The ring is 64 short chords, each running from one angle to the next, about 0.098
        // radians apart.
        const float a0 = static_cast<float>(i) * 6.28f / kPointerRingPoints;
        const float a1 = static_cast<float>(i + 1) * 6.28f / kPointerRingPoints;
        Rect(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0), centre.x + radius * std::cos(a1),
             centre.y + radius * std::sin(a1))
            .drawLine(0xFF808080u, 0u);
    }
}
