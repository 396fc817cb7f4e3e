#pragma once
// Story scene: Earth goes dark under the feathers and the hero charges off
// towards the battleship; 31 s.
#include "game/screens/StoryOverlay.h"

class GodCorona;

class StoryIntroCharge : public StoryOverlay {
public:
    static constexpr double LENGTH = 31.0;
    // The star streaks and the music's fade come early here.
    static constexpr double FADE_AT = 29.0;
    // The Earth darkens from white to black over these seconds.
    static constexpr double DARKEN_FROM = 1.0;
    static constexpr double DARKEN_TIME = 34.0;

    // The black shadow over the sun; a child of propLayer, or NULL
    // on a peer without a resource service.
    GodCorona* corona = nullptr;
    // The Earth rising from the bottom; a child of propLayer.
    Renderable* earth = nullptr;

    StoryIntroCharge();
    ~StoryIntroCharge() override = default;

    // The Earth's colour, then the timeline.
    void tickContents(double time, double delta) override;
};
