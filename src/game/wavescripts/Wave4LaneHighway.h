#pragma once
// "High-Speed Chase": four lanes across the upper field, all running to the
// right at once and swaying together on a small figure-eight. The top lane
// carries three slow egg shells, each with a chick saucer inside; below
// come pilot chickens, chickens and, fastest and lowest, a stream of
// chicks. Whatever reaches the far side leaves play without dying.
#include <cstdint>

#include "game/waves/WaveScript.h"

class DummyEnemy;
class Enemy;

class Wave4LaneHighway : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t LANES = 4;

    Wave4LaneHighway();
    // The road anchor and its sway, then each lane with its vehicles.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Lane L's release group and vehicles. False when this peer's role
    // refused an object (the rest is not built).
    static bool buildLane(OqaBase* enemies, DummyEnemy* road, int32_t lane, float width, float height);
    // Lane L's vehicle i, set up as its kind says; NULL when refused.
    static Enemy* makeVehicle(int32_t lane, int32_t i);
};
