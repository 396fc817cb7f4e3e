#pragma once
// A bolt of the frames "bulletBolt3": the astronaut's shot.
#include "game/projectiles/BulletBolt.h"

class BulletBolt3 : public BulletBolt {
    OQA_DECLARE_CLASS();

public:
    BulletBolt3();
    ~BulletBolt3() override = default;
};
