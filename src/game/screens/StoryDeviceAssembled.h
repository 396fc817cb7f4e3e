#pragma once
// Story scene: the device assembled on Earth.
#include "game/screens/StoryOverlay.h"

class StoryDeviceAssembled : public StoryOverlay {
public:
    StoryDeviceAssembled();
};
