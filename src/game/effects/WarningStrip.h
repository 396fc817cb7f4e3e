#pragma once
// A slowly turning ring of stripes around a point with a word in its middle,
// shown for three seconds: fades in over the first half second and out over
// the last.
#include <cstdint>
#include <string>

#include "engine/gfx/Renderable.h"

class RingQuad;
class TextLabel;

class WarningStrip : public Renderable {
public:
    // Seconds shown, and so far.
    double lifetime = 3.0;
    double elapsed = 0.0;
    // Child: the word, in the strip's colour.
    TextLabel* pLabel = nullptr;

    WarningStrip(uint32_t colour, const std::wstring& text, const Vector& position, float z, float radius);
    ~WarningStrip() override = default;

    void tick(double time, double delta) override;
    // The ring, then the word.
    void render() override;

    RingQuad* ring() const;
    // Times the stripe texture goes round a ring of that radius: once per 256
    // units of circumference, rounded down to a quarter.
    static float stripeRepeats(float radius);
};
