#pragma once
// The plasma beam: an arc swinging as a travelling wave, its smooth texture
// running toward the start, a noisy one while it hits.
#include "game/effects/BeamVisual.h"

class ElectricityArcSkin;
class Texture;

class PlasmaVisual : public BeamVisual {
public:
    Texture* pSmoothTexture = nullptr;
    Texture* pNoiseTexture = nullptr;

    PlasmaVisual();
    ~PlasmaVisual() override = default;

    void tick(double time, double delta) override;
    void setLength(float length, float bend, bool bHit) override;

    ElectricityArcSkin* arc() const;
};
