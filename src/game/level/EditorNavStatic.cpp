/*
 * Spawns an in-game command that holds an enemy at a fixed screen place. The place and the
 * orientation travel in the construct call, not in fields written here.
 */
#include "game/level/EditorNavStatic.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavStatic, 0xcbba10f4u, OQA_PARENT(EditorNavCommand), OQA_LINK_FACTORY(EditorNavStatic))

EditorNavStatic::EditorNavStatic() { editorSkin = lookUpEditorSkin(L"editor_icons:2"); }

EditorNavStatic::~EditorNavStatic() = default;

void EditorNavStatic::addPropertiesTo(PropertyContainer* container) {
    EditorNavCommand::addPropertiesTo(container);
    container->appendChild(new PropertyFloat(L"orientation", 0, &orientation));
}

OqaBase* EditorNavStatic::spawnInGameNavCommandPartial(int32_t* spawnIndex) {
    // Converted at each spawn, so the same object gives another place once the level camera has
    // moved.
    const Vector at = toPlayfield(position);
    return spawnRecorded(new NavStatic(), spawnIndex, [&](NavStatic* c) { NavStaticConstructRPC::send(c, at, orientation); });
}
