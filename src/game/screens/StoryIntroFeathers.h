#pragma once
// Story scene: the battleship spewing feathers over the sun.
#include "game/screens/StoryOverlay.h"

class StoryIntroFeathers : public StoryOverlay {
public:
    StoryIntroFeathers();
};
