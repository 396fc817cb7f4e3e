/*
 * Identifies a level's objects by editor UID and sends circle pointers through packets as such
 * numbers. editorUIDOf() reads the number from the two classes that carry one, and
 * findObjectByUID() compares it across a list's direct children. Serializing uses the first to
 * write and the second to read.
 */
#include "game/editor/EditorLevel.h"

#include "engine/core/io/Packet.h"
#include "engine/gfx/Camera.h"
#include "game/editor/EditorHelperCircle.h"
#include "game/editor/EditorHelperGrid.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorLevel, 0xcb01761fu, OQA_PARENT(Context), OQA_LINK_FACTORY(EditorLevel))

EditorLevel::EditorLevel() = default;

EditorLevel::~EditorLevel() = default;

Vector EditorLevel::getLookPoint() const { return pCamera ? pCamera->target : Vector(); }

int32_t EditorLevel::editorUIDOf(const OqaBase* object) {
    if (!object) return -1;
    const RuntimeClass* cls = object->getRuntimeClass();
    if (cls->isDerivedFrom(&EditorHelperCircle::classRecord))
        return static_cast<const EditorHelperCircle*>(object)->editorObjectUID;
    if (cls->isDerivedFrom(&EditorHelperGrid::classRecord))
        return static_cast<const EditorHelperGrid*>(object)->editorObjectUID;
    return -1;
}

OqaBase* EditorLevel::findObjectByUID(const OqaBase* list, int32_t uid) {
    // Objects without a UID report -1, so a negative search would wrongly match one of them.
    if (!list || uid < 0) return nullptr;
    for (BasicLink* link = list->firstChild; link; link = link->next) {
        if (link->bDestroyRequested || link->bInactive) continue;
        OqaBase* object = static_cast<OqaBase*>(link);
        if (editorUIDOf(object) == uid) return object;
    }
    return nullptr;
}

void EditorLevel::qv3SerializeEditorObject2(EditorLevel* level, Packet& packet, EditorHelperCircle** field) {
    int32_t uid = packet.bWriting ? editorUIDOf(*field) : -1;
    packet.doInt(&uid);
    if (packet.bWriting) return;
    *field = nullptr;
    // Tested after the number is read, so the packet position stays in step even without a level.
    if (packet.hasError() || !level) return;
    OqaBase* found = findObjectByUID(&level->collisionList, uid);
    // The list holds plain OqaBase children, so the class is checked before the cast.
    if (found && found->getRuntimeClass()->isDerivedFrom(&EditorHelperCircle::classRecord))
        *field = static_cast<EditorHelperCircle*>(found);
}
