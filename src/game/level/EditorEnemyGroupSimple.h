#pragma once
// Spawns up to ten different editor enemies, once each in slot order, into
// a plain EnemyGroup, which takes them into play at once.
#include <cstdint>
#include <vector>

#include "engine/core/object/ObjectReference.h"
#include "game/level/EditorEnemyGroup.h"

class EditorEnemyGroupSimple : public EditorEnemyGroup {
    OQA_DECLARE_CLASS();

public:
    static constexpr int NUM_MEMBERS = 10;

    // "pMember0" to "pMember9"; empty slots are skipped.
    ObjectRef<EditorEnemy> pMember[NUM_MEMBERS] = {
        ObjectRef<EditorEnemy>(this), ObjectRef<EditorEnemy>(this), ObjectRef<EditorEnemy>(this),
        ObjectRef<EditorEnemy>(this), ObjectRef<EditorEnemy>(this), ObjectRef<EditorEnemy>(this),
        ObjectRef<EditorEnemy>(this), ObjectRef<EditorEnemy>(this), ObjectRef<EditorEnemy>(this),
        ObjectRef<EditorEnemy>(this)};

    // editorSkin "editor_icons:25"; does not advance an outer group's index.
    EditorEnemyGroupSimple();
    ~EditorEnemyGroupSimple() override;

    // While editing: a numbered line to each member.
    void render() override;
    // While editing, Ctrl+L on an editor enemy: out of its slot (the later
    // ones move down), else into the first free slot, else the last slot.
    bool handleEvent(Event* event) override;
    // After EditorEnemyGroup's: "pMember0" to "pMember9".
    void addPropertiesTo(PropertyContainer* container) override;
    // The group, recorded under the incoming index, then its members.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
    void collectSpawnedEnemies(std::vector<EditorEnemy*>* out) override;

    // The Ctrl+L step on that enemy.
    void toggleMember(EditorEnemy* enemy);
};
