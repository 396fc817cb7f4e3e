#pragma once
// Places a submarine. The in-game submarine finds this object by its editor
// UID in the loaded level and is drawn mirrored while bFlipHorizonal is set;
// the editor's own picture is never mirrored.
#include <cstdint>

#include "game/enemies/SubmarinePlacement.h"
#include "game/level/EditorEnemy.h"

class EditorEnemySubmarine : public EditorEnemy, public SubmarinePlacement {
    OQA_DECLARE_CLASS();

public:
    bool bFlipHorizonal = false;

    // Shown as "submarine:0".
    EditorEnemySubmarine();
    ~EditorEnemySubmarine() override;

    // After EditorEnemy's: "bFlipHorizonal".
    void addPropertiesTo(PropertyContainer* container) override;
    // A Submarine made in the creation order with this object's editor UID,
    // recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
    bool isFlippedHorizontally() const override { return bFlipHorizonal; }
};
