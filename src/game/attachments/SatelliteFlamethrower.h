#pragma once
// The flamethrower satellite, shown by the first frame of its body.
#include "game/attachments/SatelliteWeapon.h"

class SatelliteFlamethrower : public SatelliteWeapon {
    OQA_DECLARE_CLASS();

public:
    SatelliteFlamethrower();
    ~SatelliteFlamethrower() override = default;
};
