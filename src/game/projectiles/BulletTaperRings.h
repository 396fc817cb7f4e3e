#pragma once
// A tapered beam of slow rings from a point, at double scale.
#include "game/projectiles/BulletTaper.h"

class BulletTaperRings : public BulletTaper {
    OQA_DECLARE_CLASS();

public:
    BulletTaperRings();
    ~BulletTaperRings() override = default;
};
