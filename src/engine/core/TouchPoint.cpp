#include "engine/core/TouchPoint.h"

#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/ServiceHooks.h"

int TouchPoint::nextId = 0;

namespace {
// Window pixels to the logical screen; unchanged without a graphics service.
Vector toLogical(const Vector& window) {
    if (!OQA || !OQA->pGraphics) return window;
    Vector p = Oqa::graphicsHooks.windowToLogical(*OQA->pGraphics, window.x, window.y);
    return Vector{p.x, p.y, window.z};
}

float length(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

bool reached(int frame, int now) { return frame >= 0 && frame <= now; }
}  // namespace

TouchPoint::TouchPoint() : id(nextId++) {}

void TouchPoint::tick(double t, double delta) {
    // The base tick.
    OqaBase::tick(t, delta);
    const int now = OQA ? OQA->frameCount : 0;

    // Logical position and its change.
    const Vector old = screenPosition;
    screenPosition = toLogical(position);
    motion = screenPosition - old;

    // Velocity, only in a frame that moved the point without pressing or releasing it.
    const double dt = time - previousTime;
    if (moveFrame == now && moveFrame != upFrame && moveFrame != downFrame && dt > 0) {
        velocity = (screenPosition - toLogical(previousPosition)) * static_cast<float>(1.0 / dt);
        if (length(velocity) < 10.0f) velocity = Vector{0, 0, 0};
    }
    if (now > moveFrame + 10) velocity = Vector{0, 0, 0};

    // One state step per tick, so a press and release between two frames
    // still shows a down frame and an up frame.
    switch (state) {
        case STATE_WAITING:
            if (reached(downFrame, now)) StateBase::gotoState(STATE_DOWN, true);
            break;
        case STATE_DOWN:
            StateBase::gotoState(reached(upFrame, now) ? STATE_RELEASED : STATE_HELD, true);
            break;
        case STATE_HELD:
            if (!dragged && length(pressPosition - position) > DRAG_DISTANCE) dragged = 1;
            if (reached(upFrame, now)) StateBase::gotoState(STATE_RELEASED, true);
            break;
        case STATE_RELEASED: bDestroyRequested = true; break;
        default: break;
    }
}

void TouchPoint::onStateTimeout() {
    down = up = held = 0;
    switch (state) {
        case STATE_DOWN:
            down = held = 1;
            pressScreenPosition = screenPosition;
            motion = Vector{0, 0, 0};
            break;
        case STATE_HELD: held = 1; break;
        case STATE_RELEASED:
            up = 1;
            if (!dragged) clicked = 1;
            break;
        default: break;
    }
}
