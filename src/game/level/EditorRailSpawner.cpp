/*
 * Starts the spawning of linked objects once travel along the camera rail passes a set length.
 * forEachDue only reports the UIDs of waiting spawners; trigger does the spawning and sets bFired,
 * which keeps the object out of later searches. While a level is edited, moving the object or
 * pressing a key projects a point onto the rail to get that length, and another key links or
 * unlinks the object under the pointer. render shows the rail point and, while editing, the links.
 */
#include "game/level/EditorRailSpawner.h"

#include <string>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "game/framework/PlayField.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelEditor.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorRailSpawner, 0x06fc5b05u, OQA_PARENT(A99Object), OQA_LINK_FACTORY(EditorRailSpawner))

namespace {
// Must stay equal to EditorObject::EVENT_EDITED.
constexpr int TRIGGER_EVENT_EDITED = 8;
// Indexed by slot, so the order must follow pSpawned. Raising NUM_SLOTS without adding names here
// would leave null entries.
const wchar_t* const kSlotNames[EditorRailSpawner::NUM_SLOTS] = {L"pSpawned0", L"pSpawned1", L"pSpawned2", L"pSpawned3",
                                                                 L"pSpawned4", L"pSpawned5", L"pSpawned6", L"pSpawned7",
                                                                 L"pSpawned8", L"pSpawned9"};

}  // namespace

// Walks the trigger list without changing it, so a spawner is reported again on each call until
// trigger has run. The walk reads the link's next pointer after the callback returns, so the
// callback must not unlink the reported object.
void EditorRailSpawner::forEachDue(const EditorLevel& level, int32_t railIndex, float travelled,
                                   const std::function<void(int32_t)>& due) {
    // A rail without nodes has no sections.
    const EditorCameraRailNode* start = level.findCameraRailNode(railIndex);
    const OqaBase* triggers = level.triggerList.get();
    if (!start || !triggers) return;
    for (BasicLink* link = triggers->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        auto* trigger = dynamic_cast<EditorRailSpawner*>(static_cast<OqaBase*>(link));
        if (!trigger || trigger->bFired) continue;
        const float at = trigger->railActivationLength;
        // The range includes its start but not its end: with the start node at 100 and 250
        // travelled, a spawner at 100 is due and one at 250 is not yet. Spawners before the start
        // node are passed over.
        if (start->railDistance <= at && at < travelled) due(trigger->editorObjectUID);
    }
}

EditorRailSpawner::EditorRailSpawner() { editorSkin = lookUpEditorSkin(L"editor_icons:1"); }

EditorRailSpawner::~EditorRailSpawner() {
    for (ObjectRef<A99Object>& slot : pSpawned) slot.set(nullptr);
}

void EditorRailSpawner::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyFloat(L"railActivationLength", 0, &railActivationLength));
    for (int i = 0; i < NUM_SLOTS; ++i)
        container->appendChild(
            new PropertyReference<A99Object>(kSlotNames[i], Property::PROPERTY_RAW_POINTER, &pSpawned[i]));
    container->appendChild(new PropertyBool(L"bAlwaysShowRedArea", 0, &bAlwaysShowRedArea));
}

void EditorRailSpawner::netPostReplicate() {
    EditorObject::netPostReplicate();
    if (isEditing()) pHomeList.set(EditorLevel::theLevel->triggerList.get());
}

// The base call comes first because the projection reads the moved position. A length set from the
// pointer is replaced by the next move.
void EditorRailSpawner::moveBy(float dx, float dy, float dz) {
    EditorObject::moveBy(dx, dy, dz);
    if (EditorLevel::theLevel) railActivationLength = EditorLevel::theLevel->projectOntoCameraRail(position);
}

// Does not test bFired itself, so a second call would spawn again; forEachDue does that filtering.
// An object with no filled slots still counts as fired.
void EditorRailSpawner::trigger() {
    bFired = true;
    for (ObjectRef<A99Object>& slot : pSpawned) {
        A99Object* target = slot.get();
        if (!target) continue;
        // Declared inside the loop so that each target starts from index 0.
        int32_t spawnIndex = 0;
        // Zones and speech bubbles only show something and return nothing.
        OqaBase* made = target->spawnInGameObject(&spawnIndex);
        if (!made) continue;
        if (OqaBase* list = target->getSpawnedObjectList()) list->addChild(made);
    }
}

// Expects a non-null object, since a null one would match the first empty slot.
void EditorRailSpawner::toggleSlot(A99Object* object) {
    for (int k = 0; k < NUM_SLOTS; ++k) {
        if (pSpawned[k].get() != object) continue;
        // Closes the gap so that filled slots stay in order at the front: A, B, C without B
        // becomes A, C.
        for (int i = k; i + 1 < NUM_SLOTS; ++i) pSpawned[i].set(pSpawned[i + 1].get());
        pSpawned[NUM_SLOTS - 1].set(nullptr);
        return;
    }
    for (ObjectRef<A99Object>& slot : pSpawned)
        if (!slot.get()) {
            slot.set(object);
            return;
        }
    // With all slots taken, the new object replaces the one in the last slot.
    pSpawned[NUM_SLOTS - 1].set(object);
}

bool EditorRailSpawner::handleEvent(Event* event) {
    OqaInput* input = OQA ? OQA->pInput : nullptr;
    if (event->type == EVENT_KEY && isEditing() && input) {
        if (input->isKeyDown(DIK_A) && input->modifierState == 0) {
            const Context* context = findContext();
            if (context) railActivationLength = EditorLevel::theLevel->projectOntoCameraRail(context->pointerPos);
            // The key is consumed even when no context is found and the length stays as it was.
            return true;
        }
        if (input->isKeyDown(DIK_L) && input->modifierState == 2) {
            OqaBase* under = OQA->pPointerEventManager ? OQA->pPointerEventManager->hoverObject.get() : nullptr;
            if (under && under->getRuntimeClass()->isDerivedFrom(&A99Object::classRecord)) {
                toggleSlot(static_cast<A99Object*>(under));
                sendEvent(nullptr, TRIGGER_EVENT_EDITED, this, this);
                return true;
            }
        }
    }
    return EditorObject::handleEvent(event);
}

// Centres a rectangle of the logical screen size on the rail point. At 640 by 480 and a point of
// (1000, 200) it spans x 680 to 1320 and y 440 to -40.
void EditorRailSpawner::drawScreenArea(const Vector& rp) {
    const int w = OQA && OQA->pGraphics ? OQA->pGraphics->logicalWidth : 0;
    const int h = OQA && OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0;
    Rect(rp.x - static_cast<float>(w / 2), rp.y + static_cast<float>(h / 2), rp.x + static_cast<float>(w / 2),
         rp.y - static_cast<float>(h / 2))
        .drawFilled(0x800000ffu);
}

void EditorRailSpawner::render() {
    EditorObject::render();
    if (isEditing()) {
        EditorLevel* level = EditorLevel::theLevel;
        const Vector rp = level->getCameraRailPosition(railActivationLength);
        drawLine(0xff0000ffu, 0u, position, rp);
        if (bAlwaysShowRedArea || getEditor()->inspectedObject() == this) drawScreenArea(rp);
        FontQuad* font = GLOBAL ? GLOBAL->fontTiny : nullptr;
        for (int i = 0; i < NUM_SLOTS; ++i) {
            const A99Object* target = pSpawned[i].get();
            if (!target) continue;
            drawArrow(0xff00ffffu, 0u, position, target->position);
            // The slot number sits halfway along the arrow: from (100, 0) to (300, 80) that is
            // (200, 40).
            const Vector mid((position.x + target->position.x) / 2.0f, (position.y + target->position.y) / 2.0f,
                             (position.z + target->position.z) / 2.0f);
            if (font) font->drawText(0xff000000u, FontQuad::CENTER_X | FontQuad::ALIGN_BOTTOM, std::to_wstring(i), mid);
        }
        // Leaves here so that the cross below is drawn only outside editing, where the level comes
        // from the current play field.
        return;
    }
    const PlayField* field = PlayField::getCurrent();
    const EditorLevel* level = field ? field->getSceneryLevel() : nullptr;
    if (level) drawCross(bFired ? 0xff000000u : 0xff0000ffu, level->getCameraRailPosition(railActivationLength));
}
