#pragma once
// A jittering electric arc along x: knots whose edges swing about a base line
// (at random, as a travelling wave, or not at all), laid over a length with an
// optional bow, thinner towards the ends by the taper.
#include <cstdint>

#include "engine/gfx/Quad.h"

class ElectricityArcSkin : public Quad {
public:
    static constexpr int MAXKNOTS = 32;
    enum JitterStyle { JITTER_RANDOM = 0, JITTER_FULL = 1, JITTER_FLAT = 2 };

    struct Knot {
        float baseY = 0.0f;
        float baseX = 0.0f;
        float baseU = 0.0f;
        float amplitude = 0.0f;
        // Radians, and radians per second.
        float angle = 0.0f;
        float angularSpeed = 0.0f;
    };

    // 0: even thickness; 1: none at the ends.
    float taper = 0.0f;
    float widthScale = 1.0f;
    // Added to every knot's u.
    float textureScroll = 0.0f;
    int jitterStyle = JITTER_RANDOM;
    // Not owned.
    const Quad* pSourceSkin = nullptr;
    int numKnots = 0;
    Knot knots[MAXKNOTS];

    // More than MAXKNOTS knots is fatal.
    ElectricityArcSkin(int jitterStyle, int numKnots);
    ~ElectricityArcSkin() override = default;

    // Swings every knot on by its speed and rewrites the edges.
    void tick(double time, double delta) override;

    void setSourceSkin(const Quad& source);
    // Lays the knots from +length/2 to -length/2; the texture repeats once per
    // source width; bow bulges the middle towards -y.
    void setLength(float length, float jitter, float bow);

private:
    // Placeholders and each knot's swing by the jitter style.
    void resetKnots();
    // 0 for a single knot.
    float knotFraction(int i) const;
};
