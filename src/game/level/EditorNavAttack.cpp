/*
 * Carries the edited attack kind from the property list into the game: each spawn hands attackType
 * to a new NavAttack in its construct call.
 */
#include "game/level/EditorNavAttack.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyInt.h"
#include "game/navigation/NavAttack.h"
#include "game/navigation/NavAttackRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavAttack, 0xa1c74f44u, OQA_PARENT(EditorNavCommand), OQA_LINK_FACTORY(EditorNavAttack))

EditorNavAttack::EditorNavAttack() { editorSkin = lookUpEditorSkin(L"editor_icons:26"); }

EditorNavAttack::~EditorNavAttack() = default;

void EditorNavAttack::addPropertiesTo(PropertyContainer* container) {
    EditorNavCommand::addPropertiesTo(container);
    container->appendChild(new PropertyInt(L"attackType", 0, &attackType));
}

OqaBase* EditorNavAttack::spawnInGameNavCommandPartial(int32_t* spawnIndex) {
    // The result is null when the role refuses the command; the base then sends it no further
    // settings.
    return spawnRecorded(new NavAttack(), spawnIndex, [&](NavAttack* c) { NavAttackConstructRPC::send(c, attackType); });
}
