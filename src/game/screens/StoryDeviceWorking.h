#pragma once
// Story scene: the fan at work. Its wind blows the feathers off to the left
// while the black shadow over the sun fades away; only a subtitle speaks.
#include "game/effects/LoopingSound.h"
#include "game/screens/StoryOverlay.h"

class GodCorona;

class StoryDeviceWorking : public StoryOverlay {
public:
    static constexpr double LENGTH = 12.1;

    // The shadow over the sun.
    GodCorona* corona = nullptr;
    // A child of propLayer holding the feathers.
    OqaBase* featherLayer = nullptr;
    LoopingSound fanSound;

    StoryDeviceWorking();
    ~StoryDeviceWorking() override = default;

    // The music (none), then the fan's loop.
    void onActivate(bool bFirstTime) override;
    // The shadow's alpha, the timeline, then the children.
    void tickContents(double time, double delta) override;
};
