/*
 * Passes the base scene a timed exchange of hero lines and subtitles for the moment the water
 * planet's artifact is found.
 */
#include "game/screens/StoryArtifactWaterPlanet.h"

#include <iterator>

#include "engine/language/StringIds.h"

namespace {

// The lines follow without a gap: 1.1 + 2 gives 3.1, 3.1 + 4 gives 7.1. Lengthening one means
// moving the later starts.
constexpr StoryLine WATER_ARTIFACT_LINES[] = {
    {1.1, StoryLine::HERO, TEXT_CUTSCENEPLANETWATERDONE1, 2, true},
    {3.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETWATERDONE2, 4, false},
    {7.1, StoryLine::HERO, TEXT_CUTSCENEPLANETWATERDONE3, 3, true},
    {10.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETWATERDONE4, 4, false},
    {14.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETWATERDONE5, 3, false},
    {17.1, StoryLine::HERO, TEXT_CUTSCENEPLANETWATERDONE6, 4, true},
    {21.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETWATERDONE7, 4, false},
    {25.1, StoryLine::HERO, TEXT_CUTSCENEPLANETWATERDONE8, 4, true},
    {29.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETWATERDONE9, 3, false},
};

}  // namespace

// WATER is shared with the arrival scene; ARTIFACT, the name and the table set this one apart.
StoryArtifactWaterPlanet::StoryArtifactWaterPlanet()
    : StoryPlanetScene(L"StoryArtifactWaterPlanet", WATER, ARTIFACT, WATER_ARTIFACT_LINES,
                       std::size(WATER_ARTIFACT_LINES)) {}
