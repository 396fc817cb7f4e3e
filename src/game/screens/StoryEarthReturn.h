#pragma once
// Story scene: the return to Earth.
#include "game/screens/StoryOverlay.h"

class StoryEarthReturn : public StoryOverlay {
public:
    StoryEarthReturn();
};
