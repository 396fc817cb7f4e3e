#pragma once
// Story scene: the artifacts delivered to the oracle.
#include "game/screens/StoryOverlay.h"

class StoryArtifactsDelivered : public StoryOverlay {
public:
    StoryArtifactsDelivered();
};
