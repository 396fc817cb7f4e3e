/*
 * Adds steady motion to a TextLabel: the base tick runs first, then the position advances and the
 * visuals are refreshed.
 */
#include "fx/DriftingTextLabel.h"

DriftingTextLabel::DriftingTextLabel(FontQuad* font_, const std::wstring& text_, uint32_t colour, float x, float y,
                                     float z, float velocityX, float velocityY, float velocityZ, double showTime_)
    : TextLabel(text_, font_, colour, x, y, z), velocity(velocityX, velocityY, velocityZ) {
    bShadow = 0;
    showTime = showTime_;
    fadeOutTime = 0.25;
    flags = 0x84;
}

void DriftingTextLabel::tick(double time, double delta) {
    TextLabel::tick(time, delta);
    const float dt = static_cast<float>(delta);
    // Scaled by delta, so the speed doesn't depend on the frame rate: 40 units per second over
    // 0.05 s moves 2.
    position += Vector(velocity.x * dt, velocity.y * dt, velocity.z * dt);
    updateVisuals();
}
