#pragma once
// A feather or snowflake: bursts out for a second, then sinks, swaying wider
// over its life, flutters ever slower and shrinks away in its last 15 %.
#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"

class Texture;

class FeatherParticle : public Renderable {
public:
    Vector start;
    Vector end;
    // Seconds.
    double lifetime = 0.0;
    // Radians per second, and the sway's start.
    double swayFrequency = 0.0;
    double swayPhase = 0.0;
    float size = 0.0f;
    Texture* pTexture = nullptr;
    // Flutter cycles per second, signed.
    float frameRate = 0.0f;
    float framePhase = 0.0f;

    // Types: 0 to 2 big, 3 to 5 plain, 6 a small chick feather (white, yellow
    // or a dark blue-grey shade); 7 and 8 snowflakes, 8 big.
    FeatherParticle(int type, const Vector& position, float z, float angle, float speed);
    ~FeatherParticle() override = default;

    void tick(double time, double delta) override;
};
