#pragma once
// A spawning editor object for the tests: a plain enemy (it holds up the
// end of a wave) at the object's place, made in the order every spawner
// follows and recorded under the spawn index; it joins the enemy layer.
#include "game/level/A99Object.h"

class TestEnemySpawner : public A99Object {
    OQA_DECLARE_CLASS();

public:
    OqaBase* spawnInGameObject(int32_t* spawnIndex) override;
    OqaBase* getSpawnedObjectList() override;
};
