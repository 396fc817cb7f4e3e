/*
 * Keeps the spawn index for groups while they fill themselves. A derived group calls beginMembers
 * once after making its own object, then spawnMember for each instance, passing the same start
 * each time. The index is shared through one pointer, so nested groups move it for their callers
 * too.
 */
#include "game/level/EditorEnemyGroup.h"

#include <limits>

#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyInt.h"
#include "game/enemies/Enemy.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyGroup, 0x33cc2c92u, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyGroup))

EditorEnemyGroup::EditorEnemyGroup() = default;

EditorEnemyGroup::~EditorEnemyGroup() = default;

void EditorEnemyGroup::addPropertiesTo(PropertyContainer* container) {
    EditorEnemy::addPropertiesTo(container);
    container->appendChild(new PropertyInt(L"startingSpawnSequence", 0, &startingSpawnSequence));
    container->appendChild(new PropertyBool(L"bRevertSpawnSequence", 0, &bRevertSpawnSequence));
}

std::wstring EditorEnemyGroup::checkLoaded() {
    if (startingSpawnSequence < -1 || startingSpawnSequence > MAX_STARTING_SPAWN_SEQUENCE)
        return L"startingSpawnSequence outside -1 ... 65535";
    return EditorEnemy::checkLoaded();
}

// With an incoming index of 3, a setting of -1 starts the members at 3 and a setting of 10 starts
// them at 10; 0 is a real start, not "unset".
int32_t EditorEnemyGroup::beginMembers(int32_t* spawnIndex) const {
    const int32_t start = startingSpawnSequence >= 0 ? startingSpawnSequence : *spawnIndex;
    *spawnIndex = start;
    return start;
}

void EditorEnemyGroup::spawnMember(EditorEnemy* member, int32_t* spawnIndex, int32_t start,
                                   const std::function<void(Enemy*)>& add) const {
    if (!member) return;
    // A refused spawn, or an object that is not an Enemy, is not added, but the index still moves,
    // so later members keep their numbers.
    if (auto* made = dynamic_cast<Enemy*>(member->spawnInGameObject(spawnIndex))) add(made);
    advanceIndex(member, spawnIndex, start);
}

// From start 5, three affecting members get 5, 6 and 7, or 5 each when reverting. At the largest
// int32_t the index stays put, as signed overflow is undefined.
void EditorEnemyGroup::advanceIndex(const EditorEnemy* member, int32_t* spawnIndex, int32_t start) const {
    if (bRevertSpawnSequence)
        *spawnIndex = start;
    else if (member->bAffectsSpawnSequence && *spawnIndex < std::numeric_limits<int32_t>::max())
        ++*spawnIndex;
}

std::wstring EditorEnemyGroup::checkInstances(int32_t instancesToSpawn) {
    if (instancesToSpawn > MAX_INSTANCES) return L"instancesToSpawn above 1024";
    return L"";
}

std::wstring EditorEnemyGroup::checkContained(const EditorEnemy* contained, int32_t instancesToSpawn) {
    if (instancesToSpawn >= 1 && !contained) return L"group without pContainedEnemy";
    return L"";
}
