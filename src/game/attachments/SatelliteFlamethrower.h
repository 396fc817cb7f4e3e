#pragma once
// The flamethrower satellite: 100 flames, spun up for 0.25 s, then one every
// 0.095 s, their direction wobbling with the count. The flames are unseen;
// clients show them as bursts of fire thrown from the nozzle.
#include <cstdint>

#include "game/attachments/SatelliteWeapon.h"

class SatelliteFlamethrower : public SatelliteWeapon {
    OQA_DECLARE_CLASS();

public:
    // Counts the shots and sets the wobble.
    int32_t flameShots = 0;
    // Body animation: seconds since the last frame, seconds per frame, frame shown.
    double frameTimer = 0.0;
    double frameTime = 0.025;
    int32_t frameIndex = 0;
    // Seconds since the last burst; seconds between bursts (halved detail: twice as long).
    double burstTimer = 0.0;
    double burstInterval = 0.025;
    int32_t bFlameOn = 0;

    SatelliteFlamethrower();
    ~SatelliteFlamethrower() override = default;

    // The flame direction's wobble for that count.
    static float wobble(int32_t shots);

    void local_fire(const Vector& at, float z, float angle) override;
    void local_onTriggerPressed() override;
    void local_startFiring() override;
    void local_stopFiring() override;

    void tick(double time, double delta) override;
    // The satellite, then the indicator.
    void render() override;
    // SatelliteWeapon's state, then flameShots.
    void netSerializeState(Packet& packet) override;
    void netPostReplicate() override;
};
