#pragma once
// Story scene: the hero's dinner while something darkens the sun.
#include "game/screens/StoryOverlay.h"

class StoryIntroDinner : public StoryOverlay {
public:
    StoryIntroDinner();
};
