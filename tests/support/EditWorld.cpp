/*
 * Stands in for the editor's input loop: the gestures write key, button and pointer state straight
 * into the input service and the object's context, then hand a single event to the object's
 * handler. The constructor installs the pointer-event manager and screen stack that the destructor
 * takes out again.
 */
#include "support/EditWorld.h"

#include <cstring>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/Event.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Skin.h"
#include "game/level/EditorObject.h"

EditWorld::EditWorld(bool bEditing) {
    rig.addFrames(L"editor_icons", 27);
    rig.addFrames(L"editor_circle", 1);
    rig.addFrames(L"editor_x", 1);
    rig.addFrames(L"mousePointer", 1);
    OQA->pPointerEventManager = &pointerEvents;
    stack = std::make_unique<ContextManager>();
    rig.global->pContextManager = stack.get();
    if (bEditing) editing = std::make_unique<EditingScope>();
}

// The editing scope ends first, while the stack and pointer events are still installed. Each
// global pointer is cleared before the object it points to goes.
EditWorld::~EditWorld() {
    editing.reset();
    rig.global->pContextManager = nullptr;
    stack.reset();
    OQA->pPointerEventManager = nullptr;
}

void EditWorld::hold(const std::vector<int>& keys, int modifiers) {
    // The current state becomes the previous one before it is overwritten; a key in two calls
    // running therefore counts as held, and one only in the second as just pressed.
    std::memcpy(input->previousKeyState, input->keyState, sizeof input->keyState);
    std::memset(input->keyState, 0, sizeof input->keyState);
    for (int key : keys) input->keyState[key] = 1;
    input->modifierState = modifiers;
}

bool EditWorld::key(EditorObject* object, const std::vector<int>& keys, int modifiers) {
    // Clearing first makes hold() copy an empty state as the previous one, so the keys go down
    // anew even if the last call had them.
    std::memset(input->keyState, 0, sizeof input->keyState);
    hold(keys, modifiers);
    return send(object, EVENT_KEY);
}

bool EditWorld::drag(EditorObject* object, Vector from, Vector to, const std::vector<int>& keys, int modifiers) {
    // The object must already be in a context, as one placed on a layer is; the result is used
    // unchecked.
    Context* context = object->findContext();
    context->prevPointerPos = from;
    context->pointerPos = to;
    context->pointerDelta = to - from;
    hold(keys, modifiers);
    return send(object, EVENT_POINTER_HELD);
}

bool EditWorld::motion(EditorObject* object, Vector from, Vector to, const std::vector<int>& keys, int modifiers) {
    Context* context = object->findContext();
    context->prevPointerPos = from;
    context->pointerPos = to;
    context->pointerDelta = to - from;
    hold(keys, modifiers);
    return send(object, EVENT_POINTER_MOVED);
}

bool EditWorld::rightMotion(EditorObject* focused, OqaBase* under, bool bLeftShift) {
    input->buttonHeld[1] = 1;
    pointerEvents.hoverObject.set(under);
    hold(bLeftShift ? std::vector<int>{DIK_LSHIFT} : std::vector<int>{});
    const bool bConsumed = send(focused, EVENT_POINTER_MOVED);
    // The button is let go after the event, but the hover object stays set for later calls.
    input->buttonHeld[1] = 0;
    return bConsumed;
}

bool EditWorld::send(EditorObject* object, int type) {
    Event event;
    event.type = type;
    event.manager = &pointerEvents;
    event.target = object;
    return object->handleEvent(&event);
}

Skin* EditWorld::skin(const std::wstring& name) const {
    return static_cast<Skin*>(rig.resources.find(name, false));
}
