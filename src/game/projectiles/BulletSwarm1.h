#pragma once
// The swarm gun's missile of ribbon "bulletSwarm:1" and flare "flareMy:1": damage 150.
#include "game/projectiles/BulletSwarm.h"

class BulletSwarm1 : public BulletSwarm {
    OQA_DECLARE_CLASS();

public:
    BulletSwarm1();
    ~BulletSwarm1() override = default;
};
