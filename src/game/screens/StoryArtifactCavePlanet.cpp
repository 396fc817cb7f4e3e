#include "game/screens/StoryArtifactCavePlanet.h"

StoryArtifactCavePlanet::StoryArtifactCavePlanet() : StoryOverlay(L"StoryArtifactCavePlanet") {}
