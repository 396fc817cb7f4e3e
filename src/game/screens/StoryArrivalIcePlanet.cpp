#include "game/screens/StoryArrivalIcePlanet.h"

#include "engine/language/StringIds.h"

// Time, text, display time, hero (a bubble) or subtitle.
StoryArrivalIcePlanet::StoryArrivalIcePlanet()
    : StoryPlanetScene(L"StoryArrivalIcePlanet", ICE, ARRIVAL,
                       {
                           {9.1, TEXT_CUTSCENEPLANETSTORMARRIVE1, 4, true},
                           {13.1, TEXT_CUTSCENEPLANETSTORMARRIVE2, 4, false},
                           {17.1, TEXT_CUTSCENEPLANETSTORMARRIVE3, 5, false},
                           {21.1, TEXT_CUTSCENEPLANETSTORMARRIVE4, 7, false},
                           {29.1, TEXT_CUTSCENEPLANETSTORMARRIVE5, 3, true},
                           {32.1, TEXT_CUTSCENEPLANETSTORMARRIVE6, 7, false},
                           {39.1, TEXT_CUTSCENEPLANETSTORMARRIVE7, 5, false},
                           {45.1, TEXT_CUTSCENEPLANETSTORMARRIVE8, 4, true},
                           {49.1, TEXT_CUTSCENEPLANETSTORMARRIVE9, 3, false},
                       }) {}
