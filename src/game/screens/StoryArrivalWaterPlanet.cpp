/*
 * Supplies the timed hero and subtitle lines of the water planet arrival and hands them to
 * StoryPlanetScene, which learns the planet and the occasion from WATER and ARRIVAL.
 */
#include "game/screens/StoryArrivalWaterPlanet.h"

#include <iterator>

#include "engine/language/StringIds.h"

namespace {

// Start plus display seconds never runs past the next start: 14.1 + 6 ends at 20.1, before 22.1.
constexpr StoryLine WATER_ARRIVAL_LINES[] = {
    {9.1, StoryLine::HERO, TEXT_CUTSCENEPLANETWATERARRIVE1, 2, true},
    {11.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETWATERARRIVE2, 3, false},
    {14.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETWATERARRIVE3, 6, false},
    {22.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETWATERARRIVE4, 5, false},
    {27.1, StoryLine::HERO, TEXT_CUTSCENEPLANETWATERARRIVE5, 4, true},
    {31.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETWATERARRIVE6, 4, false},
    {35.1, StoryLine::HERO, TEXT_CUTSCENEPLANETWATERARRIVE7, 3, true},
    {38.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETWATERARRIVE8, 6, false},
    {46.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETWATERARRIVE9, 4, false},
    {52.1, StoryLine::HERO, TEXT_CUTSCENEPLANETWATERARRIVE10, 4, true},
    {56.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETWATERARRIVE11, 3, false},
};

}  // namespace

// The row count goes along because the array arrives as a bare pointer.
StoryArrivalWaterPlanet::StoryArrivalWaterPlanet()
    : StoryPlanetScene(L"StoryArrivalWaterPlanet", WATER, ARRIVAL, WATER_ARRIVAL_LINES,
                       std::size(WATER_ARRIVAL_LINES)) {}
