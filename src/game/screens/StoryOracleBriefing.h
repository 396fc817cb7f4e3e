#pragma once
// Story scene: the hero arrives at the fortune teller, who names the three
// artifacts and hands over the map; the hen pilot flies off. 166.1 s under
// the route map's music.
#include "game/screens/StoryOverlay.h"

class HenPilotProp;

class StoryOracleBriefing : public StoryOverlay {
public:
    static constexpr double LENGTH = 166.1;

    // A child of propLayer.
    HenPilotProp* henPilot = nullptr;

    StoryOracleBriefing();
    ~StoryOracleBriefing() override = default;
};
