/*
 * Fills a GroupFirstN with instances of one linked enemy. All instances are spawned and added at
 * once, right after the group itself; numberN is merely sent along in the construct RPC and does
 * not shorten the loop. The index passes from member to member through the caller's pointer, and
 * the nesting counter is held for as long as members are being spawned.
 */
#include "game/level/EditorEnemyGroupFirstN.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyGroupFirstN, 0x70e976a8u, OQA_PARENT(EditorEnemyGroup),
                           OQA_LINK_FACTORY(EditorEnemyGroupFirstN))

EditorEnemyGroupFirstN::EditorEnemyGroupFirstN() {
    // Keeps an outer group from stepping the index once more after the members of this one have
    // moved it.
    bAffectsSpawnSequence = false;
    editorSkin = lookUpEditorSkin(L"editor_icons:24");
}

EditorEnemyGroupFirstN::~EditorEnemyGroupFirstN() { pContainedEnemy.set(nullptr); }

void EditorEnemyGroupFirstN::addPropertiesTo(PropertyContainer* container) {
    EditorEnemyGroup::addPropertiesTo(container);
    container->appendChild(
        new PropertyReference<EditorEnemy>(L"pContainedEnemy", Property::PROPERTY_RAW_POINTER, &pContainedEnemy));
    container->appendChild(new PropertyInt(L"instancesToSpawn", 0, &instancesToSpawn));
    container->appendChild(new PropertyInt(L"numberN", 0, &numberN));
}

// Reports one problem at a time: 1025 instances give the instance message even if the starting
// index is wrong too.
std::wstring EditorEnemyGroupFirstN::checkLoaded() {
    const std::wstring problem = checkInstances(instancesToSpawn);
    return problem.empty() ? EditorEnemyGroup::checkLoaded() : problem;
}

// A group set to 0 instances passes without a linked enemy, because nothing would be spawned from
// it.
std::wstring EditorEnemyGroupFirstN::checkSettingsForPlay() {
    return checkContained(pContainedEnemy.get(), instancesToSpawn);
}

// Follows the same condition as the spawn loop, so an enemy that is linked but never spawned is
// not reported.
void EditorEnemyGroupFirstN::collectSpawnedEnemies(std::vector<EditorEnemy*>* out) {
    if (instancesToSpawn >= 1 && pContainedEnemy.get()) out->push_back(pContainedEnemy.get());
}

OqaBase* EditorEnemyGroupFirstN::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    int32_t ownIndex = 0;
    // Gives the helpers below a valid index to read and write when the caller has none.
    if (!spawnIndex) spawnIndex = &ownIndex;
    if (!enterSpawn()) return nullptr;
    GroupFirstN* group =
        spawnRecorded(new GroupFirstN(), spawnIndex, [&](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, numberN); });
    // When the role refuses the group no members are spawned and the index stays as it was, but
    // control still reaches leaveSpawn, so the depth count balances.
    if (group) {
        const int32_t start = beginMembers(spawnIndex);
        // With 9 instances and numberN at 2, this still spawns and adds 9 members; a count of 0 or
        // less adds none and leaves an empty group.
        for (int32_t i = 0; i < instancesToSpawn; ++i)
            spawnMember(pContainedEnemy.get(), spawnIndex, start,
                        [group](Enemy* member) { GroupFirstNAddMemberRPC::send(group, member); });
    }
    leaveSpawn();
    return group;
}

void EditorEnemyGroupFirstN::render() {
    EditorEnemy::render();
    if (!isEditing()) return;
    if (const EditorEnemy* contained = pContainedEnemy.get()) drawLine(0x8000ffffu, 0u, position, contained->position);
    drawNote(formatString(L"instances=%d N=%d", instancesToSpawn, numberN), position);
}

bool EditorEnemyGroupFirstN::handleEvent(Event* event) {
    // A new link replaces the old one, as the group holds a single enemy.
    if (EditorEnemy* target = linkKeyTarget(event)) {
        pContainedEnemy.set(target);
        announceLinkEdited();
        return true;
    }
    return EditorEnemy::handleEvent(event);
}
