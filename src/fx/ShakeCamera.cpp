#include "fx/ShakeCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/BasicLink.h"
#include "engine/gfx/Interpolation.h"
#include "fx/TimedCamera.h"

ShakeCamera::ShakeCamera() { basePosition = eye; }

void ShakeCamera::shake(double amplitude, double duration) {
    shakeAmplitude = amplitude;
    shakeDuration = duration;
    shakeTime = 0.0;
}

void ShakeCamera::setBasePosition(float x, float y, float z) {
    basePosition = eye = Vector(x, y, z);
    target.x = x;
    target.y = y;
    destroyChildren();
}

void ShakeCamera::postTick(double time, double delta) {
    // The moves start from the base.
    Vector p = basePosition;

    // Each active move glides on from where the earlier ones brought the
    // camera; once a move has arrived, the one before it has no effect left.
    TimedCamera* previous = nullptr;
    for (BasicLink* link = firstChild; link;) {
        BasicLink* following = link->next;
        TimedCamera* move = dynamic_cast<TimedCamera*>(link);
        if (move && isLive(move)) {
            if (move->delay > 0.0) {
                move->delay -= delta;
            } else {
                move->tick(time, delta);
                interpolateVector(&p, p, move->eye, move->curve, move->progress);
                if (previous && move->progress >= 1.0f) {
                    unlinkChild(previous);
                    delete previous;
                }
            }
            previous = move;
        }
        link = following;
    }

    // The camera stands where the moves leave it.
    eye = p;
    target.x = p.x;
    target.y = p.y;

    // The shake: a cosine whose size falls linearly to 0.
    if (shakeDuration > shakeTime) {
        shakeTime = std::min(shakeDuration, std::max(0.0, shakeTime + delta));
        roll = static_cast<float>(std::cos(32.0 * shakeTime) * (shakeDuration - shakeTime) * shakeAmplitude);
    }

    // The drawn copies, from unsnapped positions.
    const bool bSnap = bSnapToPixels;
    bSnapToPixels = false;
    Camera::tick(time, delta);
    bSnapToPixels = bSnap;
}
