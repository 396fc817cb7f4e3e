#pragma once
// The gatling gun's middle shot: damage 90, a thicker streak.
#include "game/projectiles/BulletGatling.h"

class BulletGatlingB : public BulletGatling {
    OQA_DECLARE_CLASS();

public:
    BulletGatlingB();
    ~BulletGatlingB() override = default;
};
