#include "game/screens/StoryArrivalIcePlanet.h"

StoryArrivalIcePlanet::StoryArrivalIcePlanet() : StoryOverlay(L"StoryArrivalIcePlanet") {}
