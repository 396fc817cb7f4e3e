#include "game/screens/StoryArrivalCavePlanet.h"

StoryArrivalCavePlanet::StoryArrivalCavePlanet() : StoryOverlay(L"StoryArrivalCavePlanet") {}
