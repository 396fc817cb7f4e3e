#include "game/screens/StoryIntroDinner.h"

StoryIntroDinner::StoryIntroDinner() : StoryOverlay(L"StoryIntroDinner") {}
