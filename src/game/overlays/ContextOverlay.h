#pragma once
// Base of the screens laid over a running game that every player gets past
// together: a continue key or a close request becomes one request to the
// server, which closes the overlay on every peer. Keyboard navigation is off.
#include "menu/ContextMenu.h"

class ContextOverlay : public ContextMenu {
    OQA_DECLARE_CLASS();

public:
    // Requests made earlier than this after the overlay's state began are dropped.
    double continueDelay = 0.1;
    // A continue key went down since the last request window.
    bool bKeySeen = false;

    ContextOverlay();
    ~ContextOverlay() override = default;

    // On network ticks, a close request or a continue key asks the server
    // to finish this overlay (again each tick until it is gone).
    void tickContents(double time, double delta) override;
};
