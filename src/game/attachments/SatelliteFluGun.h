#pragma once
// The flu-gun satellite: 15 glops, one at once and then one a second while
// held, taps at most once per 0.35 s. Clients pump its body up and back once
// a second while it fires.
#include <cstdint>

#include "game/attachments/SatelliteWeapon.h"

class SatelliteFluGun : public SatelliteWeapon {
    OQA_DECLARE_CLASS();

public:
    // Pumping phase, 0 to 1; it repeats while bAnimLooping.
    float animPhase = 0.25f;
    int32_t bAnimLooping = 0;

    SatelliteFluGun();
    ~SatelliteFluGun() override = default;

    // The body frame of n for the phase: up and back down over one cycle.
    static int32_t pumpFrame(float phase, int32_t frames);

    void local_fire(const Vector& at, float z, float angle) override;
    void local_startFiring() override;
    void local_stopFiring() override;

    void tick(double time, double delta) override;
    // The satellite, then the indicator.
    void render() override;
    void netPostReplicate() override;
};
