#include "game/screens/StoryIntroCharge.h"

StoryIntroCharge::StoryIntroCharge() : StoryOverlay(L"StoryIntroCharge") {}
