#pragma once
// Story scene: the ice planet's artifact.
#include "game/screens/StoryOverlay.h"

class StoryArtifactIcePlanet : public StoryOverlay {
public:
    StoryArtifactIcePlanet();
};
