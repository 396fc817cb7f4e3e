#pragma once
// Story scene: the galaxy map zooming in to the start of the journey.
#include "game/screens/StoryOverlay.h"

class StoryGalaxyZoom : public StoryOverlay {
public:
    StoryGalaxyZoom();
};
