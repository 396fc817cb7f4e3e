#pragma once
// Base of the pause and comment overlays; its pointer bookkeeping comes with the overlays.
#include "game/screens/ContextOverlay.h"

class OverlayBase : public ContextOverlay {
    OQA_DECLARE_CLASS();
};
