#pragma once
// The rocket satellite: 3 rockets, one per press, at most one per 3 s. It
// has no body of its own: clients draw a rack of the rockets left, which
// slides forward during the second half of the 3 s reload.
#include <cstdint>

#include "engine/gfx/Renderable.h"
#include "fx/InterpolatedValue.h"
#include "game/attachments/SatelliteWeapon.h"

class SatelliteRocket : public SatelliteWeapon {
    OQA_DECLARE_CLASS();

public:
    // The rack, back to front; rocketC is the ready one.
    Renderable rocketA;
    Renderable rocketB;
    Renderable rocketC;
    // Reload progress, 0 to 1 over 1 / 0.33 s.
    InterpolatedValue reload{1, true, false, 0.33f};

    SatelliteRocket();
    ~SatelliteRocket() override = default;

    void local_fire(const Vector& at, float z, float angle) override;

    void tick(double time, double delta) override;
    // The indicator, then on clients the rockets on the rack where it stands.
    void updateLook() override;
    // The satellite, then the rack.
    void render() override;

private:
    // The rockets slid onto the rack by the reload, those left shown.
    void placeRack();
};
