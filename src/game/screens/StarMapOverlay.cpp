#include "game/screens/StarMapOverlay.h"

#include "game/effects/GalaxyBackdrop.h"

StarMapOverlay::StarMapOverlay(const wchar_t* sceneName_) : StoryOverlay(sceneName_, 0.0) {
    propLayer->appendChild(new GalaxyBackdrop());
}
