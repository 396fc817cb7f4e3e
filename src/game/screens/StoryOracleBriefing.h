#pragma once
// Story scene: the oracle's briefing.
#include "game/screens/StoryOverlay.h"

class StoryOracleBriefing : public StoryOverlay {
public:
    StoryOracleBriefing();
};
