#pragma once
// Story scene: the galaxy map pointing out where the story takes place:
// two subtitles, four pointers with a pop each and an orange ring round the
// spot, then the star streaks and the close at 25.5 s.
#include "game/screens/StarMapOverlay.h"

class StoryGalaxyZoom : public StarMapOverlay {
public:
    static constexpr double LENGTH = 25.5;

    StoryGalaxyZoom();
    ~StoryGalaxyZoom() override = default;

    // A pointer bubble showing the text, then "pop".
    void showPointer(float x, float y, int stringID, double duration);
};
