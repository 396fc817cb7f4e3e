#include "game/screens/StoryDeviceAssembled.h"

StoryDeviceAssembled::StoryDeviceAssembled() : StoryOverlay(L"StoryDeviceAssembled") {}
