/*
 * Makes a GroupDelay and fills it with repeated spawns of one linked enemy. The group object comes
 * first because each member is added to it by an RPC that names it. The base class decides which
 * index each instance gets, while the depth counter, raised before the group is made and lowered
 * after the last member, bounds groups that contain groups. In the editor the link is set by key
 * and drawn as a line.
 */
#include "game/level/EditorEnemyGroupDelay.h"

#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyGroupDelay, 0x6fe094c1u, OQA_PARENT(EditorEnemyGroup),
                           OQA_LINK_FACTORY(EditorEnemyGroupDelay))

EditorEnemyGroupDelay::EditorEnemyGroupDelay() {
    // The members already move the shared index, so the group must not add a step of its own:
    // three affecting members from 4 use 4, 5 and 6 and leave 7 for the outer group.
    bAffectsSpawnSequence = false;
    editorSkin = lookUpEditorSkin(L"editor_icons:11");
}

EditorEnemyGroupDelay::~EditorEnemyGroupDelay() { pContainedEnemy.set(nullptr); }

void EditorEnemyGroupDelay::addPropertiesTo(PropertyContainer* container) {
    EditorEnemyGroup::addPropertiesTo(container);
    container->appendChild(
        new PropertyReference<EditorEnemy>(L"pContainedEnemy", Property::PROPERTY_RAW_POINTER, &pContainedEnemy));
    container->appendChild(new PropertyInt(L"instancesToSpawn", 0, &instancesToSpawn));
    container->appendChild(new PropertyDouble(L"initialDelay", 0, &initialDelay));
    container->appendChild(new PropertyDouble(L"separationDelayMin", 0, &separationDelayMin));
    container->appendChild(new PropertyDouble(L"separationDelayMax", 0, &separationDelayMax));
    container->appendChild(new PropertyInt(L"batchCount", 0, &batchCount));
    container->appendChild(new PropertyBool(L"bForceSpawnIfEmpty", 0, &bForceSpawnIfEmpty));
}

// The instance limit is tested first, so its message wins when the starting index is out of range
// as well.
std::wstring EditorEnemyGroupDelay::checkLoaded() {
    const std::wstring problem = checkInstances(instancesToSpawn);
    return problem.empty() ? EditorEnemyGroup::checkLoaded() : problem;
}

std::wstring EditorEnemyGroupDelay::checkSettingsForPlay() {
    return checkContained(pContainedEnemy.get(), instancesToSpawn);
}

// Lists the enemy once however many instances are made, and not at all for a count of 0, when the
// spawn loop would not reach it either.
void EditorEnemyGroupDelay::collectSpawnedEnemies(std::vector<EditorEnemy*>* out) {
    if (instancesToSpawn >= 1 && pContainedEnemy.get()) out->push_back(pContainedEnemy.get());
}

OqaBase* EditorEnemyGroupDelay::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    int32_t ownIndex = 0;
    // A caller may pass no index; counting then starts from a local 0 and the final value is
    // dropped.
    if (!spawnIndex) spawnIndex = &ownIndex;
    // This return skips leaveSpawn, which may only pair with an enterSpawn that succeeded.
    if (!enterSpawn()) return nullptr;
    GroupDelay* group = spawnRecorded(new GroupDelay(), spawnIndex, [&](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, initialDelay, separationDelayMin, separationDelayMax, batchCount,
                                     bForceSpawnIfEmpty);
    });
    if (group) {
        // Must follow the recording above, since it may overwrite the index: with 3 coming in and
        // a start of 10, the group is recorded under 3 and its members begin at 10.
        const int32_t start = beginMembers(spawnIndex);
        for (int32_t i = 0; i < instancesToSpawn; ++i)
            spawnMember(pContainedEnemy.get(), spawnIndex, start,
                        [group](Enemy* member) { GroupDelayAddMemberRPC::send(group, member); });
    }
    leaveSpawn();
    return group;
}

void EditorEnemyGroupDelay::render() {
    EditorEnemy::render();
    if (!isEditing()) return;
    if (const EditorEnemy* contained = pContainedEnemy.get()) drawLine(0x8000ffffu, 0u, position, contained->position);
    drawNote(formatString(L"instances=%d", instancesToSpawn), position);
}

bool EditorEnemyGroupDelay::handleEvent(Event* event) {
    // Events other than the link key give NULL here and go on to the base, which handles the
    // navigator key.
    if (EditorEnemy* target = linkKeyTarget(event)) {
        pContainedEnemy.set(target);
        announceLinkEdited();
        return true;
    }
    return EditorEnemy::handleEvent(event);
}
