#pragma once
// Story scene: the artifact of the cave planet found.
#include "game/screens/StoryPlanetScene.h"

class StoryArtifactCavePlanet : public StoryPlanetScene {
public:
    StoryArtifactCavePlanet();
    ~StoryArtifactCavePlanet() override = default;
};
