#include "game/screens/StoryArtifactWaterPlanet.h"

StoryArtifactWaterPlanet::StoryArtifactWaterPlanet() : StoryOverlay(L"StoryArtifactWaterPlanet") {}
