#include "game/screens/StoryArrivalWaterPlanet.h"

#include "engine/language/StringIds.h"

// Time, text, display time, hero (a bubble) or subtitle.
StoryArrivalWaterPlanet::StoryArrivalWaterPlanet()
    : StoryPlanetScene(L"StoryArrivalWaterPlanet", WATER, ARRIVAL,
                       {
                           {9.1, TEXT_CUTSCENEPLANETWATERARRIVE1, 2, true},
                           {11.1, TEXT_CUTSCENEPLANETWATERARRIVE2, 3, false},
                           {14.1, TEXT_CUTSCENEPLANETWATERARRIVE3, 6, false},
                           {22.1, TEXT_CUTSCENEPLANETWATERARRIVE4, 5, false},
                           {27.1, TEXT_CUTSCENEPLANETWATERARRIVE5, 4, true},
                           {31.1, TEXT_CUTSCENEPLANETWATERARRIVE6, 4, false},
                           {35.1, TEXT_CUTSCENEPLANETWATERARRIVE7, 3, true},
                           {38.1, TEXT_CUTSCENEPLANETWATERARRIVE8, 6, false},
                           {46.1, TEXT_CUTSCENEPLANETWATERARRIVE9, 4, false},
                           {52.1, TEXT_CUTSCENEPLANETWATERARRIVE10, 4, true},
                           {56.1, TEXT_CUTSCENEPLANETWATERARRIVE11, 3, false},
                       }) {}
