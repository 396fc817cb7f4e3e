#pragma once
// The pause menu over a running game; its menu comes with the overlays.
#include "game/controller/OverlayBase.h"

class PauseOverlay : public OverlayBase {
    OQA_DECLARE_CLASS();
};
