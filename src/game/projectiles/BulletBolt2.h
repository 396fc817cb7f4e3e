#pragma once
// A two-layer bolt of the frames "bulletBolt2Back" and "bulletBolt2Front": complete, though nothing fires it.
#include "game/projectiles/BulletBoltTwoPart.h"

class BulletBolt2 : public BulletBoltTwoPart {
    OQA_DECLARE_CLASS();

public:
    BulletBolt2();
    ~BulletBolt2() override = default;
};
