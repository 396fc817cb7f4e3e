#include "game/screens/StoryArrivalWaterPlanet.h"

StoryArrivalWaterPlanet::StoryArrivalWaterPlanet() : StoryOverlay(L"StoryArrivalWaterPlanet") {}
