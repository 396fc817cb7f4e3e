#pragma once
// Base of the pause and comment overlays: remembers where the pointer was
// when the overlay opened and puts it back when it closes (not in touch mode).
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/overlays/ContextOverlay.h"

class OverlayBase : public ContextOverlay {
    OQA_DECLARE_CLASS();

public:
    Vector savedPointerPosition;
    // 1 mouse, 2 touch.
    int32_t savedInputMode = 0;

    OverlayBase() = default;
    ~OverlayBase() override = default;

    void onActivate(bool bFirstTime) override;
    void onDeactivate(bool bClosing) override;
};
