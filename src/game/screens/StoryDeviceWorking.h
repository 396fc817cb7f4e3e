#pragma once
// Story scene: the device at work.
#include "game/screens/StoryOverlay.h"

class StoryDeviceWorking : public StoryOverlay {
public:
    StoryDeviceWorking();
};
