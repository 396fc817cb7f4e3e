#pragma once
// Story scene: earth darkening and the hero charging off.
#include "game/screens/StoryOverlay.h"

class StoryIntroCharge : public StoryOverlay {
public:
    StoryIntroCharge();
};
