/*
 * Spawns the in-game command that holds an enemy at a place in the scenery. It differs from the
 * fixed screen kind only in the command class and its construct call.
 */
#include "game/level/EditorNavStaticJIT.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "game/navigation/NavStaticJIT.h"
#include "game/navigation/NavStaticJITRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavStaticJIT, 0xf2c720fbu, OQA_PARENT(EditorNavCommand), OQA_LINK_FACTORY(EditorNavStaticJIT))

EditorNavStaticJIT::EditorNavStaticJIT() { editorSkin = lookUpEditorSkin(L"editor_icons:2"); }

EditorNavStaticJIT::~EditorNavStaticJIT() = default;

void EditorNavStaticJIT::addPropertiesTo(PropertyContainer* container) {
    EditorNavCommand::addPropertiesTo(container);
    container->appendChild(new PropertyFloat(L"orientation", 0, &orientation));
}

OqaBase* EditorNavStaticJIT::spawnInGameNavCommandPartial(int32_t* spawnIndex) {
    const Vector at = toPlayfield(position);
    // The lambda captures the local place by reference, so it must run before this method returns
    // and must not be stored.
    return spawnRecorded(new NavStaticJIT(), spawnIndex, [&](NavStaticJIT* c) { NavStaticJITConstructRPC::send(c, at, orientation); });
}
