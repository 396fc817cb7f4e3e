#pragma once
// A two-layer bolt of the frames "bulletBolt1Back" and "bulletBolt1Front": the saucer chick's shot.
#include "game/projectiles/BulletBoltTwoPart.h"

class BulletBolt1 : public BulletBoltTwoPart {
    OQA_DECLARE_CLASS();

public:
    BulletBolt1();
    ~BulletBolt1() override = default;
};
