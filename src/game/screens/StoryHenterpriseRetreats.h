#pragma once
// Story scene: the battleship's retreat and the journey to the oracle.
#include "game/screens/StoryOverlay.h"

class StoryHenterpriseRetreats : public StoryOverlay {
public:
    StoryHenterpriseRetreats();
};
