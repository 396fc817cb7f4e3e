#include "game/screens/StoryArtifactsDelivered.h"

StoryArtifactsDelivered::StoryArtifactsDelivered() : StoryOverlay(L"StoryArtifactsDelivered") {}
