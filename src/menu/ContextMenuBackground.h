#pragma once
// The backdrop the menu screens share instead of owning one each: a
// starfield under a camera that drifts upward, so the stars scroll down.
// Screens link it as the context drawn before them; it is ticked only
// through the active screen, so the drift goes on from one screen to the
// next and pauses under screens that do not link it.
#include "fx/ContextBlender.h"

class ContextMenuBackground : public ContextBlender {
public:
    // Units per second the camera's rest position rises.
    static constexpr float DRIFT_SPEED = 16.0f;

    ContextMenuBackground();
    ~ContextMenuBackground() override = default;

    // The starfield, then the camera's drift.
    void tickContents(double time, double delta) override;
};
