/*
 * Answers key events of the level editor for objects that link to others or mark the camera rail.
 * The key tests combine the event's type with the current input state, while the rail helpers turn
 * a pointer position into a rail distance and keep one mark per reference.
 */
#include "game/level/LevelEditKeys.h"

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/Event.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Renderable.h"
#include "game/level/ActivationHelper.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObject.h"

namespace {
constexpr int kLevelKeysModNone = 0;
constexpr int kLevelKeysModCtrl = 2;

OqaInput* levelKeysInput() { return OQA ? OQA->pInput : nullptr; }
}  // namespace

OqaBase* LevelEditKeys::linkTarget(const Event* event, const RuntimeClass* record) {
    OqaInput* input = levelKeysInput();
    // The input is checked before its use, and a non-null input also proves OQA non-null. The
    // modifier state must equal Ctrl exactly, so further modifiers make the test fail.
    if (event->type != EVENT_KEY || !EditorObject::isEditing() || !input || !input->isKeyDown(DIK_L) ||
        input->modifierState != kLevelKeysModCtrl || !OQA->pPointerEventManager)
        return nullptr;
    OqaBase* under = OQA->pPointerEventManager->hoverObject.get();
    return under && under->getRuntimeClass()->isDerivedFrom(record) ? under : nullptr;
}

bool LevelEditKeys::plainKeyDown(const Event* event, int key) {
    OqaInput* input = levelKeysInput();
    return event->type == EVENT_KEY && input && input->isKeyDown(key) && input->modifierState == kLevelKeysModNone;
}

bool LevelEditKeys::pointerRailDistance(const Renderable* object, float* distance) {
    if (!EditorObject::isEditing()) return false;
    const Context* context = nullptr;
    // The walk starts at the parent, so the nearest enclosing context wins and the object itself
    // is not considered.
    for (const BasicLink* link = object->parent; link && !context; link = link->parent)
        context = dynamic_cast<const Context*>(link);
    if (!context) context = OQA->currentContext;
    // Without a context the object's own position is projected instead.
    const Vector pointer = context ? context->pointerPos : object->position;
    *distance = EditorLevel::theLevel->projectOntoCameraRail(pointer);
    return true;
}

ActivationHelper* LevelEditKeys::railMark(EditorObject* owner, ObjectRef<ActivationHelper>* mark) {
    // Reusing the held mark keeps repeated calls from adding a second one.
    if (ActivationHelper* held = mark->get()) return held;
    auto* made = new ActivationHelper();
    if (auto* list = static_cast<OqaBase*>(owner->parent))
        list->insertChildAfter(made, owner);
    else
        owner->appendChild(made);
    // An owner without a parent has no list to share, so the mark became its child.
    mark->set(made);
    return made;
}
