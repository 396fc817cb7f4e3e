#pragma once
// A turning electric tapered beam 32 wide at its start, at double scale.
#include "game/projectiles/BulletTaperVariant.h"

class BulletTaperVariantElectro : public BulletTaperVariant {
    OQA_DECLARE_CLASS();

public:
    BulletTaperVariantElectro();
    ~BulletTaperVariantElectro() override = default;
};
