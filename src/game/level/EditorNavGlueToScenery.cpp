/*
 * Carries an edited orientation from the property list to a new NavGlueToScenery, sent in its
 * construct call when the command spawns.
 */
#include "game/level/EditorNavGlueToScenery.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "game/navigation/NavGlueToScenery.h"
#include "game/navigation/NavGlueToSceneryRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavGlueToScenery, 0xb96a1935u, OQA_PARENT(EditorNavCommand), OQA_LINK_FACTORY(EditorNavGlueToScenery))

EditorNavGlueToScenery::EditorNavGlueToScenery() { editorSkin = lookUpEditorSkin(L"editor_icons:20"); }

EditorNavGlueToScenery::~EditorNavGlueToScenery() = default;

void EditorNavGlueToScenery::addPropertiesTo(PropertyContainer* container) {
    EditorNavCommand::addPropertiesTo(container);
    container->appendChild(new PropertyFloat(L"orientation", 0, &orientation));
}

OqaBase* EditorNavGlueToScenery::spawnInGameNavCommandPartial(int32_t* spawnIndex) {
    // Recording under the index happens inside spawnRecorded and only for a command that was made;
    // formation, duration and influence follow from the base once this returns.
    return spawnRecorded(new NavGlueToScenery(), spawnIndex, [&](NavGlueToScenery* c) { NavGlueToSceneryConstructRPC::send(c, orientation); });
}
