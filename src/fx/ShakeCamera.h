#pragma once
// The camera of a context blender: runs its queue of timed moves (its
// children, in list order), each gliding on from where the earlier ones
// brought the camera, and adds a decaying rotational shake.
#include "engine/gfx/Camera.h"

class ShakeCamera : public Camera {
public:
    // Where the moves start from.
    Vector basePosition;
    // Seconds.
    double shakeDuration = 0.0;
    double shakeTime = 0.0;
    // Radians per second.
    double shakeAmplitude = 0.0;

    ShakeCamera();
    ~ShakeCamera() override = default;

    // Starts a new shake, replacing a running one.
    void shake(double amplitude, double duration);
    // Puts the camera at the position and drops every queued move.
    void setBasePosition(float x, float y, float z);

    // The moves, the shake, then the drawn copies without snapping.
    void postTick(double time, double delta) override;
};
