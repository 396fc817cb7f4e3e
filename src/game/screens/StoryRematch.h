#pragma once
// Story scene: the battleship's return.
#include "game/screens/StoryOverlay.h"

class StoryRematch : public StoryOverlay {
public:
    StoryRematch();
};
