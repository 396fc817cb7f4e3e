/*
 * Makes the enemy through createInOrder without a parent, then records it under the caller's index
 * only when one came back. The layer lookup returns null while there is no current play field.
 */
#include "support/TestEnemySpawner.h"

#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"

OQA_IMPLEMENT_CLASS(TestEnemySpawner, OQA_PARENT(A99Object), OQA_LINK_FACTORY(TestEnemySpawner))

OqaBase* TestEnemySpawner::spawnInGameObject(int32_t* spawnIndex) {
    Enemy* enemy = createInOrder<Enemy>(new Enemy(), nullptr, [](Enemy* e) { EnemyConstructRPC::send(e); });
    if (enemy) runtime_addSpawnedObject(*spawnIndex, enemy);
    return enemy;
}

OqaBase* TestEnemySpawner::getSpawnedObjectList() {
    const PlayField* field = PlayField::getCurrent();
    return field ? field->getLayer(LAYER_ENEMIES) : nullptr;
}
