#pragma once
// A blue tapered beam 16 wide at its start.
#include "game/projectiles/BulletTaper.h"

class BulletTaperBlue : public BulletTaper {
    OQA_DECLARE_CLASS();

public:
    BulletTaperBlue();
    ~BulletTaperBlue() override = default;
};
