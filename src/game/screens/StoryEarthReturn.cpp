#include "game/screens/StoryEarthReturn.h"

StoryEarthReturn::StoryEarthReturn() : StoryOverlay(L"StoryEarthReturn") {}
