#pragma once
// Base of the four satellite guns: a satellite that every ship's dock takes
// (category 1). The guns fire nothing yet.
#include "game/attachments/Satellite.h"

class SatelliteWeapon : public Satellite {
    OQA_DECLARE_CLASS();

public:
    // The category of every ship's docks.
    static constexpr int32_t DOCK_CATEGORY = 1;

    SatelliteWeapon();
    ~SatelliteWeapon() override = default;

protected:
    // Shows the named body frame ("texture:frame").
    void showBody(const wchar_t* frameName);
};
