#pragma once
// A sun with a still, rippling god corona behind it.
#include <cstdint>

#include "app/GodCorona.h"
#include "engine/gfx/Renderable.h"

class SunGlow : public Renderable {
public:
    // No spin, phase speed 1; at the sun skin's origin, following the sun.
    GodCorona corona;

    // The sun is "sun:0"; coronaName names one frame ("godcorona2:0").
    SunGlow(uint32_t sunColour, const wchar_t* coronaName, uint32_t coronaColour, float x, float y, float z,
            float sunScale, float coronaScale);
    ~SunGlow() override = default;

    // Only the corona moves; the sun keeps no age.
    void tick(double time, double delta) override;
    // The corona, then the sun.
    void render() override;
};
