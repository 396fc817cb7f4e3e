#pragma once
// The story scenes of one story, shown one after the other; they come with the story scenes.
#include "game/screens/ContextOverlay.h"

class OverlayStack : public ContextOverlay {
    OQA_DECLARE_CLASS();
};
