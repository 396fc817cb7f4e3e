#pragma once
// A submarine placed in a scenery level. Until the editor's navigation
// programs move it, the in-game submarine is put at this object's place in
// the level as the camera sees it when it spawns.
#include <cstdint>

#include "game/level/A99Object.h"

class EditorEnemySubmarine : public A99Object {
    OQA_DECLARE_CLASS();

public:
    // Mirrors the submarine (it faces -x).
    bool bFlipHorizonal = false;

    EditorEnemySubmarine();
    ~EditorEnemySubmarine() override;

    // After EditorObject's: "bFlipHorizonal".
    void addPropertiesTo(PropertyContainer* container) override;
    // A new Submarine made in the creation order and moved to this object's
    // place, recorded under the spawn index; the caller adds it to the enemy layer.
    OqaBase* spawnInGameObject(int32_t* spawnIndex) override;
    // The running game's enemy layer.
    OqaBase* getSpawnedObjectList() override;
};
