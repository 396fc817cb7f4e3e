#pragma once
// A bolt of the frames "bulletBolt5": the sphere ship's and the jellyfish's shot.
#include "game/projectiles/BulletBolt.h"

class BulletBolt5 : public BulletBolt {
    OQA_DECLARE_CLASS();

public:
    BulletBolt5();
    ~BulletBolt5() override = default;
};
