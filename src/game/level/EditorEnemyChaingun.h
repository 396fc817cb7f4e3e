#pragma once
// Places a chaingun turret with its own firing settings, sent in its
// construct call (the autofire settings of the base are separate).
#include <cstdint>
#include <string>

#include "game/level/EditorEnemy.h"

class EditorEnemyChaingun : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    double initialDelay = 0.0;
    double acquireTargetDelay = 1.0;
    double interBurstDelay = 0.25;
    int32_t burstCount = 1;
    float initialHeading = 0.0f;

    // Shown as "chaingunBase:0".
    EditorEnemyChaingun();
    ~EditorEnemyChaingun() override;

    // After EditorEnemy's: "initialDelay", "acquireTargetDelay",
    // "interBurstDelay", "burstCount", "initialHeading".
    void addPropertiesTo(PropertyContainer* container) override;
    // A Chaingun made in the creation order with the five settings,
    // recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;

protected:
    // A level played refuses a target delay below the chaingun's least.
    std::wstring checkSettingsForPlay() override;
};
