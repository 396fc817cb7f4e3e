#pragma once
// One swaying leaf of a cave plant's bulb, drawn on the clients only and
// never replicated: it circles about the bulb's centre three swings across
// to two up and down, flattened on its left side.
#include "engine/gfx/Renderable.h"

class CavePlant;

class CavePlantLeaf : public Renderable {
public:
    CavePlant* plant = nullptr;
    float swayAmplitude = 0.0f;
    float swayPhase = 0.0f;
    double swayTimeOffset = 0.0;
    double swayRate = 0.0;

    // Six draws of the program-wide generator: amplitude, phase, time
    // offset, rate, scale and turn. Skin "cavePlant:5".
    CavePlantLeaf(CavePlant* owner, uint32_t colour);
    ~CavePlantLeaf() override = default;

    // The sway, in the plant's frame; Renderable's tick is not run.
    void tick(double time, double delta) override;
};
