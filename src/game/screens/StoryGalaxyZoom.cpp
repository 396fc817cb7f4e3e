#include "game/screens/StoryGalaxyZoom.h"

StoryGalaxyZoom::StoryGalaxyZoom() : StoryOverlay(L"StoryGalaxyZoom") {}
