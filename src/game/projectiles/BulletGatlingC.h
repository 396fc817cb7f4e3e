#pragma once
// The gatling gun's heaviest shot: damage 120, the streak at full height.
#include "game/projectiles/BulletGatling.h"

class BulletGatlingC : public BulletGatling {
    OQA_DECLARE_CLASS();

public:
    BulletGatlingC();
    ~BulletGatlingC() override = default;
};
