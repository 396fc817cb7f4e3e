#pragma once
// The swarm gun's missile of ribbon "bulletSwarm:0" and flare "flareMy:2": damage 100.
#include "game/projectiles/BulletSwarm.h"

class BulletSwarm0 : public BulletSwarm {
    OQA_DECLARE_CLASS();

public:
    BulletSwarm0();
    ~BulletSwarm0() override = default;
};
