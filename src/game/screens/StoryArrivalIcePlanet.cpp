/*
 * Hands StoryPlanetScene the ice planet's arrival table; the scene has no behaviour of its own
 * beyond that choice of arguments.
 */
#include "game/screens/StoryArrivalIcePlanet.h"

#include <iterator>

#include "engine/language/StringIds.h"

namespace {

// The text ids say STORM where the class says ICE; both belong to this scene.
constexpr StoryLine ICE_ARRIVAL_LINES[] = {
    {9.1, StoryLine::HERO, TEXT_CUTSCENEPLANETSTORMARRIVE1, 4, false},
    {13.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETSTORMARRIVE2, 4, false},
    {17.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETSTORMARRIVE3, 5, false},
    {21.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETSTORMARRIVE4, 7, false},
    {29.1, StoryLine::HERO, TEXT_CUTSCENEPLANETSTORMARRIVE5, 3, false},
    {32.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETSTORMARRIVE6, 7, false},
    {39.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETSTORMARRIVE7, 5, false},
    {45.1, StoryLine::HERO, TEXT_CUTSCENEPLANETSTORMARRIVE8, 4, false},
    {49.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETSTORMARRIVE9, 3, false},
};

}  // namespace

// The table has static storage, so it stays readable for as long as the scene lives.
StoryArrivalIcePlanet::StoryArrivalIcePlanet()
    : StoryPlanetScene(L"StoryArrivalIcePlanet", ICE, ARRIVAL, ICE_ARRIVAL_LINES, std::size(ICE_ARRIVAL_LINES)) {}
