#include "game/screens/StoryArrivalCavePlanet.h"

#include "engine/language/StringIds.h"

// Time, text, display time, hero (a bubble) or subtitle.
StoryArrivalCavePlanet::StoryArrivalCavePlanet()
    : StoryPlanetScene(L"StoryArrivalCavePlanet", CAVE, ARRIVAL,
                       {
                           {9.1, TEXT_CUTSCENEPLANETCAVEARRIVE1, 3, true},
                           {12.1, TEXT_CUTSCENEPLANETCAVEARRIVE2, 8, false},
                           {20.1, TEXT_CUTSCENEPLANETCAVEARRIVE3, 8, false},
                           {28.1, TEXT_CUTSCENEPLANETCAVEARRIVE4, 5, false},
                           {36.1, TEXT_CUTSCENEPLANETCAVEARRIVE5, 3, false},
                           {39.1, TEXT_CUTSCENEPLANETCAVEARRIVE6, 5, false},
                           {45.1, TEXT_CUTSCENEPLANETCAVEARRIVE7, 5, true},
                           {51.1, TEXT_CUTSCENEPLANETCAVEARRIVE8, 3, false},
                           {54.1, TEXT_CUTSCENEPLANETCAVEARRIVE9, 3, false},
                       }) {}
