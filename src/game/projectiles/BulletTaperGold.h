#pragma once
// A gold tapered beam 16 wide at its start.
#include "game/projectiles/BulletTaper.h"

class BulletTaperGold : public BulletTaper {
    OQA_DECLARE_CLASS();

public:
    BulletTaperGold();
    ~BulletTaperGold() override = default;
};
