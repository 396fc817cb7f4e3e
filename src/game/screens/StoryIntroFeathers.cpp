#include "game/screens/StoryIntroFeathers.h"

StoryIntroFeathers::StoryIntroFeathers() : StoryOverlay(L"StoryIntroFeathers") {}
