#pragma once
// Story scene: the artifact of the water planet found.
#include "game/screens/StoryPlanetScene.h"

class StoryArtifactWaterPlanet : public StoryPlanetScene {
public:
    StoryArtifactWaterPlanet();
    ~StoryArtifactWaterPlanet() override = default;
};
