#pragma once
// Story scene: arrival at the ice planet.
#include "game/screens/StoryOverlay.h"

class StoryArrivalIcePlanet : public StoryOverlay {
public:
    StoryArrivalIcePlanet();
};
