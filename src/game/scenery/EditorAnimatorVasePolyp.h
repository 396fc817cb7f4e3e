#pragma once
// Makes a vase polyp of the scenery convulse: how many times, how hard, how
// fast, after what delay and how far apart. A spawn puts a
// VasePolypConvulsion into play that times the series on every peer.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/level/A99Object.h"

class SceneryBendingQuad;

class EditorAnimatorVasePolyp : public A99Object {
    OQA_DECLARE_CLASS();

public:
    // Seconds from the spawn to the first convulsion and between two.
    double initialDelay = 0.0;
    double separationDelay = 1.0;
    ObjectRef<SceneryBendingQuad> pScenery{this};
    int32_t numConvulsions = 1;
    float convulsionIntensity = 0.5f;
    double convulsionTimeFactor = 0.25;

    // Marked "editor_icons:22" while editing.
    EditorAnimatorVasePolyp();
    ~EditorAnimatorVasePolyp() override;

    // While editing, after EditorObject's drawing: an arrow to the scenery.
    void render() override;
    // Ctrl+L takes the bending scenery under the pointer.
    bool handleEvent(Event* event) override;
    // After EditorObject's: "pScenery", "numConvulsions",
    // "convulsionIntensity", "convulsionTimeFactor", "initialDelay",
    // "separationDelay".
    void addPropertiesTo(PropertyContainer* container) override;
    // A new VasePolypConvulsion made in the creation order, recorded under
    // the spawn index; the caller adds it to the wave helpers, so the wave
    // end removes it. Needs no scenery.
    OqaBase* spawnInGameObject(int32_t* spawnIndex) override;
    // The running game's layer of wave helpers.
    OqaBase* getSpawnedObjectList() override;
};
