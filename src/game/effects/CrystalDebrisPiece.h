#pragma once
// A crystal splinter: flies under gravity like a debris piece, spins, shrinks
// away when fading, and ends once outside the view (as the last render, or
// the last tick's own test where nothing draws, found it).
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"

class CrystalDebrisPiece : public Renderable {
public:
    // The flight's own position; copied into the drawn one every tick.
    Vector flightPosition;
    Vector velocity;
    float size = 0.0f;
    bool bFade = false;
    double timeFactor = 1.0;
    // Radians per real second.
    float spin = 0.0f;

    CrystalDebrisPiece(Skin* skin, bool bFade, uint32_t colour, const Vector& position, float z, float angle,
                       float speed, float size, double timeFactor, double advance);
    ~CrystalDebrisPiece() override = default;

    void tick(double time, double delta) override;
};
