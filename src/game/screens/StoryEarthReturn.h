#pragma once
// Story scene: the hero returns to the feather-covered Earth, and from 22.1 s
// to 37.1 s chickens are plucked up from it into the ship: a pair every
// 0.1 s, each with a pluck that grows louder over the 15 s.
#include "game/screens/StoryOverlay.h"

class StoryEarthReturn : public StoryOverlay {
public:
    static constexpr double LENGTH = 38.1;
    static constexpr double PLUCK_START = 22.1;
    static constexpr double PLUCK_END = 37.1;

    // The puppets, newest first; a child of propLayer.
    OqaBase* spawnLayer = nullptr;
    double spawnTimer = 0.0;
    double spawnInterval = 0.1;
    // This frame's clock and step, for the pluck.
    double frameTime = 0.0;
    double frameStep = 0.0;

    StoryEarthReturn();
    ~StoryEarthReturn() override = default;

    void tickContents(double time, double delta) override;
    // One frame of the pluck: perhaps a new pair, then every puppet flies on.
    void pluck(double time, double delta);
};
