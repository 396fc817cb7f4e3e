#include "game/screens/StoryRematch.h"

StoryRematch::StoryRematch() : StoryOverlay(L"StoryRematch") {}
