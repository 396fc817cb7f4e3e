#include "game/screens/StoryArtifactIcePlanet.h"

StoryArtifactIcePlanet::StoryArtifactIcePlanet() : StoryOverlay(L"StoryArtifactIcePlanet") {}
