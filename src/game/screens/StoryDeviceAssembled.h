#pragma once
// Story scene: the artifacts stand assembled on the feather-covered Earth as
// a giant fan; it starts, speeds up and begins to glow.
#include "game/screens/StoryFanScene.h"

class StoryDeviceAssembled : public StoryFanScene {
public:
    static constexpr double LENGTH = 41.1;

    StoryDeviceAssembled();
    ~StoryDeviceAssembled() override = default;
};
