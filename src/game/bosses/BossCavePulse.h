#pragma once
// One wave running along the cave boss's body, from its near end or, when
// reversed, from its far end. Each presenting peer keeps its own; never
// registered or sent.
#include "engine/core/object/OqaBase.h"

class BossCavePulse : public OqaBase {
public:
    static constexpr double RATE = 1.0;
    static constexpr float AMPLITUDE = 0.1f;

    // Progress per second.
    double rate = RATE;
    // The bulge's height.
    float amplitude = AMPLITUDE;
    // 0 to 1.
    float progress = 0.0f;
    bool bReversed = false;

    explicit BossCavePulse(bool bReversed);
    ~BossCavePulse() override = default;

    // Moves on by the frame; past the end it is marked for deletion.
    void advance(double delta);
    // Where along the body the bulge stands: it enters a quarter before the
    // first column and leaves a quarter after the last.
    float centre() const;
};
