#pragma once
// Story scene: a slow pan over the enemy battleship.
#include "game/screens/StoryOverlay.h"

class StoryIntroBattleship : public StoryOverlay {
public:
    StoryIntroBattleship();
};
