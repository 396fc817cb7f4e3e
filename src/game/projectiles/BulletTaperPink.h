#pragma once
// A pink tapered beam 48 wide at its start.
#include "game/projectiles/BulletTaper.h"

class BulletTaperPink : public BulletTaper {
    OQA_DECLARE_CLASS();

public:
    BulletTaperPink();
    ~BulletTaperPink() override = default;
};
