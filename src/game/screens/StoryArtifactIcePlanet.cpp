#include "game/screens/StoryArtifactIcePlanet.h"

#include "engine/language/StringIds.h"

// Time, text, display time, hero (a bubble) or subtitle.
StoryArtifactIcePlanet::StoryArtifactIcePlanet()
    : StoryPlanetScene(L"StoryArtifactIcePlanet", ICE, ARTIFACT,
                       {
                           {1.1, TEXT_CUTSCENEPLANETSTORMDONE1, 3, true},
                           {5.1, TEXT_CUTSCENEPLANETSTORMDONE2, 3, false},
                           {9.1, TEXT_CUTSCENEPLANETSTORMDONE3, 5, true},
                           {15.1, TEXT_CUTSCENEPLANETSTORMDONE4, 3, false},
                           {17.1, TEXT_CUTSCENEPLANETSTORMDONE5, 3, false},
                           {21.1, TEXT_CUTSCENEPLANETSTORMDONE6, 5, false},
                           {26.1, TEXT_CUTSCENEPLANETSTORMDONE7, 5, false},
                           {31.1, TEXT_CUTSCENEPLANETSTORMDONE8, 4, true},
                       }) {}
