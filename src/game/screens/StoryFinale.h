#pragma once
// Story scene: the finale.
#include "game/screens/StoryOverlay.h"

class StoryFinale : public StoryOverlay {
public:
    StoryFinale();
};
