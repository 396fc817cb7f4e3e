#pragma once
// Story scene: the water planet's artifact.
#include "game/screens/StoryOverlay.h"

class StoryArtifactWaterPlanet : public StoryOverlay {
public:
    StoryArtifactWaterPlanet();
};
