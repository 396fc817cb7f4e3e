#pragma once
// Story scene: arrival at the cave planet.
#include "game/screens/StoryPlanetScene.h"

class StoryArrivalCavePlanet : public StoryPlanetScene {
public:
    StoryArrivalCavePlanet();
    ~StoryArrivalCavePlanet() override = default;
};
