#pragma once
// The lightning beam: a randomly jittering arc whose texture flickers, thicker
// the longer it is, bowed sideways by the outlet when it hits.
#include "game/effects/BeamVisual.h"

class ElectricityArcSkin;

class LightningVisual : public BeamVisual {
public:
    LightningVisual();
    ~LightningVisual() override = default;

    void tick(double time, double delta) override;
    void setLength(float length, float bend, bool bHit) override;

    ElectricityArcSkin* arc() const;
};
