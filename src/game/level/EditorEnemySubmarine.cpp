#include "game/level/EditorEnemySubmarine.h"

#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "game/enemies/Submarine.h"
#include "game/enemies/SubmarineRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/level/EditorLevel.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemySubmarine, 0x9ec1764bu, OQA_PARENT(A99Object),
                           OQA_LINK_FACTORY(EditorEnemySubmarine))

EditorEnemySubmarine::EditorEnemySubmarine() = default;

EditorEnemySubmarine::~EditorEnemySubmarine() = default;

void EditorEnemySubmarine::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyBool(L"bFlipHorizonal", 0, &bFlipHorizonal));
}

OqaBase* EditorEnemySubmarine::spawnInGameObject(int32_t* spawnIndex) {
    const int32_t uid = editorObjectUID;
    const PlayField* field = GameObject::playField();
    const EditorLevel* level = field ? field->getSceneryLevel() : nullptr;
    const Vector at = position - (level ? level->getLookPoint() : Vector());
    Submarine* submarine = createInOrder<Submarine>(
        new Submarine(), nullptr, [uid](Submarine* s) { SubmarineConstructRPC::send(s, uid); },
        [&](Submarine* s) {
            if (Navigator* nav = s->navigator.get()) NavigatorJumpToRPC::send(nav, at, 0.0f, nullptr);
        });
    if (submarine) runtime_addSpawnedObject(spawnIndex ? *spawnIndex : 0, submarine);
    return submarine;
}

OqaBase* EditorEnemySubmarine::getSpawnedObjectList() {
    const PlayField* field = GameObject::playField();
    return field ? field->getLayer(LAYER_ENEMIES) : nullptr;
}
