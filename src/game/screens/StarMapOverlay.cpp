#include "game/screens/StarMapOverlay.h"

#include "engine/core/Oqa.h"
#include "game/effects/GalaxyBackdrop.h"

StarMapOverlay::StarMapOverlay(const wchar_t* sceneName_) : StoryOverlay(sceneName_, 0.0) {
    // A peer without a resource service draws nothing.
    if (OQA->pResourceManager) propLayer->appendChild(new GalaxyBackdrop());
}
