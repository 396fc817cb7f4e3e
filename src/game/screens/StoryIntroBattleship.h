#pragma once
// Story scene: a slow pan over a close-up of the enemy battleship while
// "musicVillain" starts; 23.1 s. The pan follows the time of the scene's
// state machine, which trails the scene clock by one frame.
#include "game/screens/StoryOverlay.h"

class StoryIntroBattleship : public StoryOverlay {
public:
    static constexpr double LENGTH = 23.1;
    // Seconds of the pan, and how much the picture grows over it.
    static constexpr double PAN_TIME = 25.0;
    static constexpr float PAN_GROWTH = 0.20000005f;

    // "henterpriseCloseUp:0"; a child of propLayer.
    Renderable* closeUp = nullptr;

    StoryIntroBattleship();
    ~StoryIntroBattleship() override = default;

    // The pan, then the timeline.
    void tickContents(double time, double delta) override;
};
