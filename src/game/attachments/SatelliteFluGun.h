#pragma once
// The flu-gun satellite, shown by the first frame of its body.
#include "game/attachments/SatelliteWeapon.h"

class SatelliteFluGun : public SatelliteWeapon {
    OQA_DECLARE_CLASS();

public:
    SatelliteFluGun();
    ~SatelliteFluGun() override = default;
};
