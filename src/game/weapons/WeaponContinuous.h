#pragma once
// The base of the weapons that shoot continuous beams through outlets, the
// weapon's children, instead of bullets. A burst's start and end records
// switch every live outlet's beam on and off on every peer; each shot lets
// every live outlet make its server shot, then kicks the ship back. No fire
// record travels: the peers learn of the shots through the outlets' calls.
#include <cstdint>

#include "game/weapons/Weapon.h"

class OutletContinuous;

class WeaponContinuous : public Weapon {
    OQA_DECLARE_CLASS();

public:
    WeaponContinuous() = default;
    ~WeaponContinuous() override = default;

    // Server: every live outlet's beam shot, then the recoil.
    void fire() override;
    // Server: the start or end record, run here and on every peer.
    void startFiring() override;
    void stopFiring() override;
    // Every live outlet's beam on, or off.
    virtual void local_startFiring();
    virtual void local_stopFiring();

    // A beam outlet's place in the ship's frame (x forwards, y to its left).
    struct BeamPlace {
        float x, y, angleOffset;
    };
    // The single beam's place, 20 ahead.
    static constexpr BeamPlace AHEAD = {20.0f, 0.0f, 0.0f};
    // What a level builds: outlets alike but for their places, in creation order.
    struct BeamRow {
        int32_t damage;
        float power;
        int count;
        BeamPlace places[3];
    };

protected:
    // After the base's level: the old outlets go (last first) and the row
    // of the stored level is built, none below 0; rows by levelRow.
    void rebuildBeams(const BeamRow* rows, float coneWidth, OutletContinuous* (*makeOutlet)());
};
