#include "game/screens/StoryHenterpriseRetreats.h"

StoryHenterpriseRetreats::StoryHenterpriseRetreats() : StoryOverlay(L"StoryHenterpriseRetreats") {}
