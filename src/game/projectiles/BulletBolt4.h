#pragma once
// A bolt of the frames "bulletBolt4": the armoured chicken's and the flagship cannon's shot.
#include "game/projectiles/BulletBolt.h"

class BulletBolt4 : public BulletBolt {
    OQA_DECLARE_CLASS();

public:
    BulletBolt4();
    ~BulletBolt4() override = default;
};
