#pragma once
// An invisible placeholder that holds a place in a formation: it follows its
// navigation like any enemy but has no picture, circle or hit points, counts
// in no statistics and never holds up the end of a wave. Under the debug
// bit 0x100 it shows magenta.
#include "game/enemies/Enemy.h"

class DummyEnemy : public Enemy {
    OQA_DECLARE_CLASS();

public:
    DummyEnemy();
    ~DummyEnemy() override = default;

    // Placed and turned by the navigator (turned unless its orientation
    // mode is 6), then the enemy's tick.
    void tick(double time, double delta) override;
};
