#pragma once
// The rocket satellite. It has no body picture of its own: a drifting one shows its corona alone.
#include "game/attachments/SatelliteWeapon.h"

class SatelliteRocket : public SatelliteWeapon {
    OQA_DECLARE_CLASS();

public:
    SatelliteRocket();
    ~SatelliteRocket() override = default;
};
