#include "game/screens/StoryIntroBattleship.h"

StoryIntroBattleship::StoryIntroBattleship() : StoryOverlay(L"StoryIntroBattleship") {}
