#pragma once
// The micro-gun satellite, shown by the first frame of its body.
#include "game/attachments/SatelliteWeapon.h"

class SatelliteMicrogun : public SatelliteWeapon {
    OQA_DECLARE_CLASS();

public:
    SatelliteMicrogun();
    ~SatelliteMicrogun() override = default;
};
