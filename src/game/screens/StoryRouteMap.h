#pragma once
// Story scene: the route map, flying one leg (chapter) of the campaign's route.
#include "game/screens/StoryOverlay.h"

class StoryRouteMap : public StoryOverlay {
public:
    int chapter = 0;
    bool bSpin = false;

    // music: not owned; may be NULL.
    StoryRouteMap(int chapter, bool bSpin, SoundStream* music);
};
