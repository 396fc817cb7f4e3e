#pragma once
// A crystal placed in a scenery level: its place, turn, scale and colour,
// and the rail mark past which the in-game crystal goes.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/enemies/CrystalPlacement.h"
#include "game/level/A99Object.h"

class ActivationHelper;

class EditorCrystal : public A99Object, public CrystalPlacement {
    OQA_DECLARE_CLASS();

public:
    ObjectRef<ActivationHelper> disappearRail{this};

    // Drawn with "crystal:0" when the pictures are loaded.
    EditorCrystal();
    ~EditorCrystal() override;

    // Only while editing (the in-game crystal draws itself): EditorObject's
    // drawing, then the disappear mark's line to the rail.
    void render() override;
    // While editing, A puts the disappear mark at the pointer's rail distance.
    bool handleEvent(Event* event) override;
    // After EditorObject's: "disappearRail".
    void addPropertiesTo(PropertyContainer* container) override;
    // A new Crystal made in the creation order, recorded under the spawn
    // index; the caller adds it to the enemy layer.
    OqaBase* spawnInGameObject(int32_t* spawnIndex) override;
    // The running game's enemy layer.
    OqaBase* getSpawnedObjectList() override;
    const RailMark* crystalDisappearMark() const override;
};
