#pragma once
// The hero's ship of the story scenes: a cutscene ship on the classic hull.
#include "game/screens/CutsceneShip.h"

class CutsceneHeroShip : public CutsceneShip {
public:
    CutsceneHeroShip();
    ~CutsceneHeroShip() override = default;
};
