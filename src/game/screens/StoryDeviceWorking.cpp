#include "game/screens/StoryDeviceWorking.h"

StoryDeviceWorking::StoryDeviceWorking() : StoryOverlay(L"StoryDeviceWorking") {}
