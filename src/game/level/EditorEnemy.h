#pragma once
// Base of the editor objects that put an enemy into play. A spawn runs in a
// fixed order on every peer: the kind builds, registers, constructs and
// records its in-game object (spawnInGameEnemyPartial), then the autofire
// settings are handed over, then the navigator programs the enemy's course.
// While editing it draws a line to its navigator and makes one on Ctrl+N.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object/ObjectReference.h"
#include "game/framework/CreateInOrder.h"
#include "game/level/A99Object.h"

class EditorNavigator;

class EditorEnemy : public A99Object {
    OQA_DECLARE_CLASS();

public:
    // Spawns nest through groups and mixers no deeper than this.
    static constexpr int MAX_SPAWN_DEPTH = 16;

    // A group spawning this object advances the spawn index after each instance.
    bool bAffectsSpawnSequence = true;
    ObjectRef<EditorNavigator> pNavigator{this};
    // Handed to the enemy only while the minimum is above 0.
    double autofire_minFireSeparation = 0.0;
    double autofire_maxFireSeparation = 0.0;
    double autofire_firstFireSeparation = 0.0;
    int32_t autofire_burstCount = 1;
    double autofire_burstSeparation = 0.0;
    int32_t autofire_autoAttackType = 0;

    EditorEnemy();
    ~EditorEnemy() override;

    // While editing, after EditorObject's drawing: a line to the navigator.
    void render() override;
    // While editing, Ctrl+N: a navigator beside the enemy (made once), then
    // edited and focused.
    bool handleEvent(Event* event) override;
    // After EditorObject's: "bAffectsSpawnSequence", the six autofire
    // values, "pNavigator".
    void addPropertiesTo(PropertyContainer* container) override;
    // The kind's object, the autofire hand-over, the navigator's program.
    // NULL only when the role refused the object or the spawn nests too deep.
    OqaBase* spawnInGameObject(int32_t* spawnIndex) override;
    // The running game's enemy layer.
    OqaBase* getSpawnedObjectList() override;

    // Builds, registers, constructs and records the kind's object, without
    // autofire and program. Fatal "Cannot create abstract in-game object." here.
    virtual OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex);

    // Why a level read for play must not hold the object, or an empty text:
    // settings that would stop the game and, for a rail trigger, every
    // enemy, navigator and command its slots reach (abstract classes,
    // groups or mixers reaching themselves, nesting deeper than the limit).
    static std::wstring checkForPlay(OqaBase* object);
    // The editor enemies a spawn of this one spawns in turn (members, kinds).
    virtual void collectSpawnedEnemies(std::vector<EditorEnemy*>* out);

protected:
    // The kinds' creation: the object made in the creation order with its
    // construct call, recorded under the index; NULL when the role refused it.
    template <class T, class Construct>
    T* spawnRecorded(T* object, int32_t* spawnIndex, Construct&& construct) {
        T* made = createInOrder<T>(object, nullptr, std::forward<Construct>(construct));
        if (made) runtime_addSpawnedObject(spawnIndex ? *spawnIndex : 0, made);
        return made;
    }
    // The skin of that name (reported when missing) as the object's own
    // skin, the transform rebuilt when it changed.
    void setEditorPicture(const wchar_t* name);

    // Why the settings would stop the game, or an empty text.
    virtual std::wstring checkSettingsForPlay();

    // The editor enemy under the pointer when the event is Ctrl+L going
    // down while editing; NULL otherwise.
    static EditorEnemy* linkKeyTarget(const Event* event);
    // After a link changed: the edited notice from and to this object.
    void announceLinkEdited();

    // Nesting of group and mixer spawns under way.
    static int spawnDepth;
    // False, with a log line, when one more level would pass the limit.
    static bool enterSpawn();
    static void leaveSpawn();
};
