#include "game/screens/StoryArtifactCavePlanet.h"

#include "engine/language/StringIds.h"

// Time, text, display time, hero (a bubble) or subtitle.
StoryArtifactCavePlanet::StoryArtifactCavePlanet()
    : StoryPlanetScene(L"StoryArtifactCavePlanet", CAVE, ARTIFACT,
                       {
                           {1.1, TEXT_CUTSCENEPLANETCAVEDONE1, 3, true},
                           {4.1, TEXT_CUTSCENEPLANETCAVEDONE2, 3, false},
                           {7.1, TEXT_CUTSCENEPLANETCAVEDONE3, 6, true},
                           {13.1, TEXT_CUTSCENEPLANETCAVEDONE4, 3, true},
                           {17.1, TEXT_CUTSCENEPLANETCAVEDONE5, 9, false},
                           {29.1, TEXT_CUTSCENEPLANETCAVEDONE6, 3, true},
                           {33.1, TEXT_CUTSCENEPLANETCAVEDONE7, 3, false},
                           {36.1, TEXT_CUTSCENEPLANETCAVEDONE8, 4, true},
                           {40.1, TEXT_CUTSCENEPLANETCAVEDONE9, 3, false},
                       }) {}
