#pragma once
// Story scene: arrival at the ice planet.
#include "game/screens/StoryPlanetScene.h"

class StoryArrivalIcePlanet : public StoryPlanetScene {
public:
    StoryArrivalIcePlanet();
    ~StoryArrivalIcePlanet() override = default;
};
