#include "game/screens/StoryOracleBriefing.h"

StoryOracleBriefing::StoryOracleBriefing() : StoryOverlay(L"StoryOracleBriefing") {}
