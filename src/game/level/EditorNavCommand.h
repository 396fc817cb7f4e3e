#pragma once
// Base of the editor navigation commands. A spawn runs in a fixed order: the
// kind builds, registers, constructs and records its in-game command, then
// this base attaches the formation (what the linked editor enemy spawned for
// the same index), sets the duration and the blend from the previous target.
#include <cstdint>
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "game/level/A99Object.h"

class EditorEnemy;

class EditorNavCommand : public A99Object {
    OQA_DECLARE_CLASS();

public:
    // Curves of the blend, "influenceInterpolation" 0 to 17 (0: none).
    static constexpr int32_t NUM_INFLUENCE_CURVES = 18;

    ObjectRef<EditorEnemy> pAttachedFormation{this};
    // Below 0 the command keeps the duration its kind gives it.
    double duration = -1.0;
    int32_t influenceInterpolation = 0;
    float influenceRate = 1.0f;

    EditorNavCommand();
    ~EditorNavCommand() override;

    // While editing, after EditorObject's drawing: a dashed line to the formation.
    void render() override;
    // After EditorObject's: "pAttachedFormation", "duration",
    // "influenceInterpolation", "influenceRate".
    void addPropertiesTo(PropertyContainer* container) override;
    // The kind's command, then formation, duration and influence. A
    // formation that spawned nothing for the index leaves the command
    // without one. NULL only when the role refused the command.
    OqaBase* spawnInGameObject(int32_t* spawnIndex) override;

    // Fatal "Cannot create abstract in-game object." here.
    virtual OqaBase* spawnInGameNavCommandPartial(int32_t* spawnIndex);

    // Why a level read for play must not hold the command, or an empty text.
    virtual std::wstring checkSettingsForPlay();

    // A point of the running game's level as the level's camera shows it
    // now, in play-field coordinates; the point itself without a level.
    static Vector toPlayfield(const Vector& levelPoint);

protected:
    // The editor object of that class (or a subclass) under the pointer when
    // the event is Ctrl+L going down while editing; NULL otherwise.
    static EditorObject* linkKeyTarget(const Event* event, const RuntimeClass* required);
    // The kinds' creation: the command made in the creation order with its
    // construct call, recorded under the index; NULL when the role refused it.
    template <class T, class Construct>
    T* spawnRecorded(T* command, int32_t* spawnIndex, Construct&& construct);
};

#include "game/framework/CreateInOrder.h"

template <class T, class Construct>
T* EditorNavCommand::spawnRecorded(T* command, int32_t* spawnIndex, Construct&& construct) {
    T* made = createInOrder<T>(command, nullptr, construct);
    if (made) runtime_addSpawnedObject(spawnIndex ? *spawnIndex : 0, made);
    return made;
}
