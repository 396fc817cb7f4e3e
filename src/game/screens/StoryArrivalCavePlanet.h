#pragma once
// Story scene: arrival at the cave planet.
#include "game/screens/StoryOverlay.h"

class StoryArrivalCavePlanet : public StoryOverlay {
public:
    StoryArrivalCavePlanet();
};
