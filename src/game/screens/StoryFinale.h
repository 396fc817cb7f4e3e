#pragma once
// Story scene: the celebration; the fan runs wild, pushes the Earth aside and
// is switched off.
#include "game/screens/StoryFanScene.h"

class StoryFinale : public StoryFanScene {
public:
    static constexpr double LENGTH = 65.1;

    // "fanStop" while the blades run down.
    LoopingSound stopSound;

    StoryFinale();
    ~StoryFinale() override = default;

    // The music, then the fan's loop.
    void onActivate(bool bFirstTime) override;
};
