#pragma once
// A flickering flare into which streaks of energy are drawn from all around:
// the number of streaks grows with the square of the age up to 50; after
// the duration (none when it is negative) the flare fades and the effect
// ends once its last streak has arrived.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class Texture;

class EnergyPull : public Renderable {
public:
    static constexpr int MAX_STREAKS = 50;

    float centre[2] = {0.0f, 0.0f};
    float centreZ = 0.0f;
    // The larger flare, in the streak colour, drawn first.
    Renderable backFlare;
    float size = 1.0f;
    // Seconds of emission; negative: endless.
    double duration = -1.0;
    // Brightness change per second, in and out.
    double fadeRate = 1.0;
    // Streak target (growth x t + 1)^2.
    double growth = 1.0;
    uint32_t colourStreak = 0;
    uint32_t colourHead = 0;
    // "energyPull5": frame 0 the streak, frame 1 its head.
    Texture* pStreakTexture = nullptr;

    EnergyPull(uint32_t colourStreak, uint32_t colourHead, float x, float y, float z, double growth, float size,
               double fadeRate, double duration);
    ~EnergyPull() override = default;

    // How many streaks an emitting pull keeps at age t.
    static int streakTarget(double growth, double t);

    void tick(double time, double delta) override;
    // backFlare, the streaks, then the own flare.
    void render() override;
    // One streak from a random direction, first among the children.
    void spawnParticle();
};
