/*
 * Supplies the cave planet's arrival lines to StoryPlanetScene, which gets the planet, the
 * direction and the table through its constructor; nothing else is added here.
 */
#include "game/screens/StoryArrivalCavePlanet.h"

#include <iterator>

#include "engine/language/StringIds.h"

namespace {

// Rows stand in rising order of their first number, from 9.1 to 54.1.
constexpr StoryLine CAVE_ARRIVAL_LINES[] = {
    {9.1, StoryLine::HERO, TEXT_CUTSCENEPLANETCAVEARRIVE1, 3, false},
    {12.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETCAVEARRIVE2, 8, false},
    {20.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETCAVEARRIVE3, 8, false},
    {28.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETCAVEARRIVE4, 5, false},
    {36.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETCAVEARRIVE5, 3, false},
    {39.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETCAVEARRIVE6, 5, false},
    {45.1, StoryLine::HERO, TEXT_CUTSCENEPLANETCAVEARRIVE7, 5, false},
    {51.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETCAVEARRIVE8, 3, false},
    {54.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETCAVEARRIVE9, 3, false},
};

}  // namespace

// std::size takes the row count from the table, so a row can be added without changing this call.
StoryArrivalCavePlanet::StoryArrivalCavePlanet()
    : StoryPlanetScene(L"StoryArrivalCavePlanet", CAVE, ARRIVAL, CAVE_ARRIVAL_LINES, std::size(CAVE_ARRIVAL_LINES)) {}
