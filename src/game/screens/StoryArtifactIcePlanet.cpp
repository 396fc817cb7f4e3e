/*
 * Gives StoryPlanetScene the dialogue for finding the ice planet's artifact and adds no behaviour
 * of its own.
 */
#include "game/screens/StoryArtifactIcePlanet.h"

#include <iterator>

#include "engine/language/StringIds.h"

namespace {

// The texts of this scene carry STORM in their identifiers, although the scene is built with ICE.
constexpr StoryLine ICE_ARTIFACT_LINES[] = {
    {1.1, StoryLine::HERO, TEXT_CUTSCENEPLANETSTORMDONE1, 3, false},
    {5.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETSTORMDONE2, 3, false},
    {9.1, StoryLine::HERO, TEXT_CUTSCENEPLANETSTORMDONE3, 5, false},
    {15.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETSTORMDONE4, 3, false},
    {17.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETSTORMDONE5, 3, false},
    {21.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETSTORMDONE6, 5, false},
    {26.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETSTORMDONE7, 5, false},
    {31.1, StoryLine::HERO, TEXT_CUTSCENEPLANETSTORMDONE8, 4, false},
};

}  // namespace

// std::size counts the rows, so a new line needs no second edit here.
StoryArtifactIcePlanet::StoryArtifactIcePlanet()
    : StoryPlanetScene(L"StoryArtifactIcePlanet", ICE, ARTIFACT, ICE_ARTIFACT_LINES, std::size(ICE_ARTIFACT_LINES)) {}
