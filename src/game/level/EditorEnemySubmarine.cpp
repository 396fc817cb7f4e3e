/*
 * Spawns a submarine whose construct message carries the UID of this editor object, which is how
 * the live one can find its placement and read the flip setting there.
 */
#include "game/level/EditorEnemySubmarine.h"

#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "game/enemies/Submarine.h"
#include "game/enemies/SubmarineRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemySubmarine, 0x9ec1764bu, OQA_PARENT(EditorEnemy),
                           OQA_LINK_FACTORY(EditorEnemySubmarine))

EditorEnemySubmarine::EditorEnemySubmarine() { setEditorPicture(L"submarine:0"); }

EditorEnemySubmarine::~EditorEnemySubmarine() = default;

void EditorEnemySubmarine::addPropertiesTo(PropertyContainer* container) {
    EditorEnemy::addPropertiesTo(container);
    container->appendChild(new PropertyBool(L"bFlipHorizonal", 0, &bFlipHorizonal));
}

OqaBase* EditorEnemySubmarine::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    // Copied into a local so that the callback captures the number by value and not this object.
    const int32_t uid = editorObjectUID;
    return spawnRecorded(new Submarine(), spawnIndex, [uid](Submarine* s) { SubmarineConstructRPC::send(s, uid); });
}
