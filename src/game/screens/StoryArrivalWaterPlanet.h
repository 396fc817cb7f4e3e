#pragma once
// Story scene: arrival at the water planet.
#include "game/screens/StoryPlanetScene.h"

class StoryArrivalWaterPlanet : public StoryPlanetScene {
public:
    StoryArrivalWaterPlanet();
    ~StoryArrivalWaterPlanet() override = default;
};
