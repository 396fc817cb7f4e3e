#pragma once
// The micro-gun satellite: 125 fast bullets, spun up for 0.75 s, then one
// every 0.095 s, weaving -4, 0, +4, 0 across the muzzle. Clients spin its
// barrels up and down, flash its muzzle and now and then throw a spark.
#include <cstdint>

#include "engine/gfx/Renderable.h"
#include "fx/InterpolatedValue.h"
#include "game/attachments/SatelliteWeapon.h"
#include "game/effects/LoopingSound.h"

class SatelliteMicrogun : public SatelliteWeapon {
    OQA_DECLARE_CLASS();

public:
    enum SpinState { SPIN_STILL = 0, SPIN_UP = 1, SPIN_FIRING = 2, SPIN_DOWN = 3 };

    // Counts the shots and picks the lateral offset.
    int32_t barrelShots = 0;
    LoopingSound spinLoop;
    // Drawn in the satellite's own frame.
    Renderable muzzleFlash;
    // Seconds per barrel frame.
    InterpolatedValue spinRate{1, true, false, 1.0f};
    // Muzzle flash strength.
    InterpolatedValue flash{2, true, false, 10.0f};
    double frameTimer = 0.0;
    double frameTime = 0.001;
    int32_t barrelFrame = 0;
    int32_t spinState = SPIN_STILL;

    SatelliteMicrogun();
    ~SatelliteMicrogun() override = default;

    // The lateral offset of the shot with that count: -4, 0, +4, 0.
    static float weaveOffset(int32_t shots);

    void local_fire(const Vector& at, float z, float angle) override;
    void local_onTriggerPressed() override;
    void local_onTriggerReleased() override;
    void local_startFiring() override;
    void local_stopFiring() override;

    void tick(double time, double delta) override;
    // The muzzle flash while lit, the satellite, the indicator.
    void render() override;
    // SatelliteWeapon's state, then barrelShots.
    void netSerializeState(Packet& packet) override;
    // The indicator frame.
    void netPostReplicate() override;
};
