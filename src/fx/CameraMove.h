#pragma once
// A timed move of a shaking camera to a target position. The creator sets
// duration, curve and delay and appends it to the camera.
#include "fx/TimedCamera.h"

class CameraMove : public TimedCamera {
public:
    CameraMove(float x, float y, float z);
    ~CameraMove() override = default;
};
