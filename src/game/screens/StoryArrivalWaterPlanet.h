#pragma once
// Story scene: arrival at the water planet.
#include "game/screens/StoryOverlay.h"

class StoryArrivalWaterPlanet : public StoryOverlay {
public:
    StoryArrivalWaterPlanet();
};
