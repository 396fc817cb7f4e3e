/*
 * Builds the cave planet's artifact scene from a fixed table of lines and leaves the rest to
 * StoryPlanetScene.
 */
#include "game/screens/StoryArtifactCavePlanet.h"

#include <iterator>

#include "engine/language/StringIds.h"

namespace {

// The longest line, 9 s from 17.1, ends at 26.1 and leaves a pause of 3 s before 29.1.
constexpr StoryLine CAVE_ARTIFACT_LINES[] = {
    {1.1, StoryLine::HERO, TEXT_CUTSCENEPLANETCAVEDONE1, 3, false},
    {4.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETCAVEDONE2, 3, false},
    {7.1, StoryLine::HERO, TEXT_CUTSCENEPLANETCAVEDONE3, 6, false},
    {13.1, StoryLine::HERO, TEXT_CUTSCENEPLANETCAVEDONE4, 3, false},
    {17.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETCAVEDONE5, 9, false},
    {29.1, StoryLine::HERO, TEXT_CUTSCENEPLANETCAVEDONE6, 3, false},
    {33.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETCAVEDONE7, 3, false},
    {36.1, StoryLine::HERO, TEXT_CUTSCENEPLANETCAVEDONE8, 4, false},
    {40.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETCAVEDONE9, 3, false},
};

}  // namespace

// The table has static storage, so a pointer to it stays valid after the constructor returns.
StoryArtifactCavePlanet::StoryArtifactCavePlanet()
    : StoryPlanetScene(L"StoryArtifactCavePlanet", CAVE, ARTIFACT, CAVE_ARTIFACT_LINES,
                       std::size(CAVE_ARTIFACT_LINES)) {}
