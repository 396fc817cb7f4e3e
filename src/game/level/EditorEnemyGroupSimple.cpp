/*
 * Spawns a plain EnemyGroup from a fixed row of links, one instance for each filled slot. Slot
 * order is spawn order, so it also decides which index each member gets. Empty slots are allowed
 * anywhere and are skipped by spawning, collecting and drawing alike. In the editor one key both
 * adds and removes a link, and the slots behind a removed one move up.
 */
#include "game/level/EditorEnemyGroupSimple.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyGroupSimple, 0x8f39bb3cu, OQA_PARENT(EditorEnemyGroup),
                           OQA_LINK_FACTORY(EditorEnemyGroupSimple))

namespace {
// The position in this table is the slot number: addPropertiesTo pairs entry i with pMember[i], so
// reordering the names would attach them to other slots.
const wchar_t* const kGroupSimpleMemberNames[EditorEnemyGroupSimple::NUM_MEMBERS] = {
    L"pMember0", L"pMember1", L"pMember2", L"pMember3", L"pMember4",
    L"pMember5", L"pMember6", L"pMember7", L"pMember8", L"pMember9"};
}  // namespace

EditorEnemyGroupSimple::EditorEnemyGroupSimple() {
    // The group leaves the index after its last member; counting the group as well would make an
    // outer group skip a number.
    bAffectsSpawnSequence = false;
    editorSkin = lookUpEditorSkin(L"editor_icons:25");
}

EditorEnemyGroupSimple::~EditorEnemyGroupSimple() {
    for (ObjectRef<EditorEnemy>& member : pMember) member.set(nullptr);
}

void EditorEnemyGroupSimple::addPropertiesTo(PropertyContainer* container) {
    EditorEnemyGroup::addPropertiesTo(container);
    for (int i = 0; i < NUM_MEMBERS; ++i)
        container->appendChild(new PropertyReference<EditorEnemy>(kGroupSimpleMemberNames[i],
                                                                  Property::PROPERTY_RAW_POINTER, &pMember[i]));
}

// An enemy linked in two slots is listed twice, just as it is spawned twice.
void EditorEnemyGroupSimple::collectSpawnedEnemies(std::vector<EditorEnemy*>* out) {
    for (ObjectRef<EditorEnemy>& member : pMember)
        if (member.get()) out->push_back(member.get());
}

OqaBase* EditorEnemyGroupSimple::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    int32_t ownIndex = 0;
    if (!spawnIndex) spawnIndex = &ownIndex;
    // Nothing has been created yet when the depth limit refuses the spawn, so there is nothing to
    // undo.
    if (!enterSpawn()) return nullptr;
    EnemyGroup* group = spawnRecorded(new EnemyGroup(), spawnIndex, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (group) {
        const int32_t start = beginMembers(spawnIndex);
        // Empty slots do not use up an index: with slots 0 and 2 filled and a start of 5, the two
        // members get 5 and 6 if the first affects the sequence.
        for (ObjectRef<EditorEnemy>& member : pMember)
            spawnMember(member.get(), spawnIndex, start,
                        [group](Enemy* made) { EnemyGroupAddMemberRPC::send(group, made); });
    }
    leaveSpawn();
    return group;
}

// Expects a real enemy, since NULL would match an empty slot. With A, B, C linked, toggling B
// leaves A, C, and toggling D then gives A, C, D. Only the first matching slot is removed.
void EditorEnemyGroupSimple::toggleMember(EditorEnemy* enemy) {
    for (int k = 0; k < NUM_MEMBERS; ++k) {
        if (pMember[k].get() != enemy) continue;
        // Shifts from the front so each slot is read before it is overwritten; the last slot is
        // then a leftover copy and has to be cleared.
        for (int i = k; i + 1 < NUM_MEMBERS; ++i) pMember[i].set(pMember[i + 1].get());
        pMember[NUM_MEMBERS - 1].set(nullptr);
        return;
    }
    for (ObjectRef<EditorEnemy>& member : pMember)
        if (!member.get()) {
            member.set(enemy);
            return;
        }
    // Reached only when no slot is free and the enemy is not linked yet: it takes the place of the
    // last member.
    pMember[NUM_MEMBERS - 1].set(enemy);
}

void EditorEnemyGroupSimple::render() {
    EditorEnemy::render();
    if (!isEditing()) return;
    for (int i = 0; i < NUM_MEMBERS; ++i) {
        const EditorEnemy* member = pMember[i].get();
        if (!member) continue;
        drawLine(0x80ff00ffu, 0u, position, member->position);
        // The number drawn is the slot, counted from 0, so a gap in the slots shows as a gap in
        // the numbers.
        drawLinkNumber(i, position, member->position);
    }
}

bool EditorEnemyGroupSimple::handleEvent(Event* event) {
    if (EditorEnemy* target = linkKeyTarget(event)) {
        toggleMember(target);
        announceLinkEdited();
        return true;
    }
    return EditorEnemy::handleEvent(event);
}
