#pragma once
// Story scene: the battleship comes back for a rematch; its music plays on
// into the game.
#include "game/screens/StoryOverlay.h"

class AnimatedProp;

class StoryRematch : public StoryOverlay {
public:
    static constexpr double LENGTH = 12.1;

    AnimatedProp* battleship = nullptr;

    StoryRematch();
    ~StoryRematch() override = default;
};
