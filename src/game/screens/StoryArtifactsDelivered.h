#pragma once
// Story scene: the hero brings the three artifacts back to the fortune
// teller and receives the assembly instructions; 130.1 s under the route
// map's music.
#include "game/screens/StoryOverlay.h"

class StoryArtifactsDelivered : public StoryOverlay {
public:
    static constexpr double LENGTH = 130.1;

    StoryArtifactsDelivered();
    ~StoryArtifactsDelivered() override = default;
};
