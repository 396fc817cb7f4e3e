#include "game/screens/StoryFinale.h"

StoryFinale::StoryFinale() : StoryOverlay(L"StoryFinale") {}
