#include "game/screens/StoryArtifactWaterPlanet.h"

#include "engine/language/StringIds.h"

// Time, text, display time, hero (a bubble) or subtitle.
StoryArtifactWaterPlanet::StoryArtifactWaterPlanet()
    : StoryPlanetScene(L"StoryArtifactWaterPlanet", WATER, ARTIFACT,
                       {
                           {1.1, TEXT_CUTSCENEPLANETWATERDONE1, 2, true},
                           {3.1, TEXT_CUTSCENEPLANETWATERDONE2, 4, false},
                           {7.1, TEXT_CUTSCENEPLANETWATERDONE3, 3, true},
                           {10.1, TEXT_CUTSCENEPLANETWATERDONE4, 4, false},
                           {14.1, TEXT_CUTSCENEPLANETWATERDONE5, 3, false},
                           {17.1, TEXT_CUTSCENEPLANETWATERDONE6, 4, true},
                           {21.1, TEXT_CUTSCENEPLANETWATERDONE7, 4, false},
                           {25.1, TEXT_CUTSCENEPLANETWATERDONE8, 4, true},
                           {29.1, TEXT_CUTSCENEPLANETWATERDONE9, 3, false},
                       }) {}
