#pragma once
// Story scene: the artifact of the ice planet found.
#include "game/screens/StoryPlanetScene.h"

class StoryArtifactIcePlanet : public StoryPlanetScene {
public:
    StoryArtifactIcePlanet();
    ~StoryArtifactIcePlanet() override = default;
};
