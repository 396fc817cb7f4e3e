#pragma once
// Story scene: the cave planet's artifact.
#include "game/screens/StoryOverlay.h"

class StoryArtifactCavePlanet : public StoryOverlay {
public:
    StoryArtifactCavePlanet();
};
