#pragma once
// Story scene: the battleship has gone, Earth is still covered in feathers,
// and the hero is sent to the oracle; 103.1 s under "musicTheme", which
// plays on when the scene closes.
#include "game/screens/StoryOverlay.h"

class GodCorona;

class StoryHenterpriseRetreats : public StoryOverlay {
public:
    static constexpr double LENGTH = 103.1;
    static constexpr int FEATHERS = 100;

    // The half-transparent shadow over the sun; a child of propLayer, or NULL
    // on a peer without a resource service.
    GodCorona* corona = nullptr;

    StoryHenterpriseRetreats();
    ~StoryHenterpriseRetreats() override = default;
};
