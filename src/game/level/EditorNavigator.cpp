/*
 * Turns ten command slots into the program of an enemy's in-game navigator, and lets the slots be
 * filled in the editor by key. Slot order is the order of the program, and the arrows drawn while
 * editing show the same indices.
 */
#include "game/level/EditorNavigator.h"

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "game/enemies/Enemy.h"
#include "game/framework/CreateInOrder.h"
#include "game/level/EditorNavCommand.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavigator, 0xfe205112u, OQA_PARENT(A99Object), OQA_LINK_FACTORY(EditorNavigator))

namespace {
constexpr int kNavigatorModCtrl = 2;
constexpr int kNavigatorEventEdited = 8;
// Entry i names slot i in the property list. The array must have a name for each slot, as a
// missing one would be a null pointer.
const wchar_t* const kNavigatorSlotNames[EditorNavigator::NUM_SLOTS] = {
    L"pCommand0", L"pCommand1", L"pCommand2", L"pCommand3", L"pCommand4",
    L"pCommand5", L"pCommand6", L"pCommand7", L"pCommand8", L"pCommand9"};
}  // namespace

EditorNavigator::EditorNavigator() { editorSkin = lookUpEditorSkin(L"editor_icons:6"); }

EditorNavigator::~EditorNavigator() {
    for (ObjectRef<EditorNavCommand>& slot : pCommand) slot.set(nullptr);
}

void EditorNavigator::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyEnum<int32_t>(L"orientation", 0, &orientation, NUM_ORIENTATIONS));
    container->appendChild(new PropertyEnum<int32_t>(L"loopMode", 0, &loopMode, NUM_LOOP_MODES));
    container->appendChild(new PropertyBool(L"bAddKillCommandAtEnd", 0, &bAddKillCommandAtEnd));
    for (int i = 0; i < NUM_SLOTS; ++i)
        container->appendChild(new PropertyReference<EditorNavCommand>(kNavigatorSlotNames[i],
                                                                       Property::PROPERTY_RAW_POINTER, &pCommand[i]));
}

// Without an enemy or a navigator nothing is sent and no command is spawned. The modes and the
// jump are sent before the first command is appended.
void EditorNavigator::appendNavigatorEntries(int32_t* spawnIndex, A99Object* editorEnemy, Enemy* enemy) {
    Navigator* navigator = enemy ? enemy->navigator.get() : nullptr;
    if (!navigator) return;
    NavigatorSetOrientationRPC::send(navigator, orientation);
    NavigatorSetLoopModeRPC::send(navigator, loopMode);
    NavigatorJumpToRPC::send(navigator, EditorNavCommand::toPlayfield(editorEnemy->position), 0.0f, nullptr);
    for (ObjectRef<EditorNavCommand>& slot : pCommand) {
        EditorNavCommand* command = slot.get();
        if (!command) continue;
        // The cast gives null for a failed spawn or an object that is no navigation command, and
        // such a slot adds nothing to the program.
        if (auto* made = dynamic_cast<NavCommand*>(command->spawnInGameObject(spawnIndex)))
            NavigatorAppendCommandRPC::send(navigator, made);
    }
    // With another loop mode the flag has no effect. A kill command that could not be registered
    // is not appended.
    if (bAddKillCommandAtEnd && loopMode == 0)
        if (NavKill* kill = registerInOrder(new NavKill())) NavigatorAppendCommandRPC::send(navigator, kill);
}

// With A, B, C in the slots, toggling B leaves A, C, and toggling D then gives A, C, D. With ten
// others in place, D replaces the one in slot 9.
void EditorNavigator::toggleSlot(EditorNavCommand* command) {
    for (int k = 0; k < NUM_SLOTS; ++k) {
        if (pCommand[k].get() != command) continue;
        for (int i = k; i + 1 < NUM_SLOTS; ++i) pCommand[i].set(pCommand[i + 1].get());
        // After the shift slots 8 and 9 hold the same command, so the last one is cleared.
        pCommand[NUM_SLOTS - 1].set(nullptr);
        // Only the first slot holding the command is removed; a second slot with the same command
        // keeps it.
        return;
    }
    for (ObjectRef<EditorNavCommand>& slot : pCommand)
        if (!slot.get()) {
            slot.set(command);
            return;
        }
    pCommand[NUM_SLOTS - 1].set(command);
}

bool EditorNavigator::handleEvent(Event* event) {
    OqaInput* input = OQA ? OQA->pInput : nullptr;
    if (event->type == EVENT_KEY && isEditing() && input && input->isKeyDown(DIK_L) &&
        input->modifierState == kNavigatorModCtrl) {
        OqaBase* under = OQA->pPointerEventManager ? OQA->pPointerEventManager->hoverObject.get() : nullptr;
        // The class test is what makes the cast below valid. Over anything else the key goes on to
        // the parent class.
        if (under && under->getRuntimeClass()->isDerivedFrom(&EditorNavCommand::classRecord)) {
            toggleSlot(static_cast<EditorNavCommand*>(under));
            sendEvent(nullptr, kNavigatorEventEdited, this, this);
            return true;
        }
    }
    return A99Object::handleEvent(event);
}

void EditorNavigator::render() {
    EditorObject::render();
    // Drawn before the editing test, so the icon also shows outside editing.
    if (loopMode != 0) drawPicture(L"editor_icons:8", Vector(position.x + 16.0f, position.y - 16.0f, position.z));
    if (!isEditing()) return;
    for (int i = 0; i < NUM_SLOTS; ++i) {
        const EditorNavCommand* command = pCommand[i].get();
        if (!command) continue;
        drawArrow(0x80ff00ffu, 0u, position, command->position);
        // The number is the slot index from 0, so with slot 1 empty the arrows read 0 and 2.
        drawLinkNumber(i, position, command->position);
    }
}
