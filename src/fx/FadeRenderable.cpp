#include "fx/FadeRenderable.h"

void FadeRenderable::tick(double time, double delta) {
    // State machine and children.
    OqaBase::tick(time, delta);

    // The delay.
    if (startDelay > 0.0) {
        startDelay -= delta;
        if (startDelay > 0.0) return;
    }

    // Done: the parent deletes the object.
    if (!(lifetime > age)) {
        if (bDeleteWhenDone) bDestroyRequested = true;
        return;
    }

    // The alpha of the fades; full in between.
    age += delta;
    double a;
    if (fadeInTime > 0.0 && age < fadeInTime) {
        a = age / fadeInTime;
    } else if (fadeOutTime > 0.0 && age > lifetime - fadeOutTime) {
        a = (lifetime - age) / fadeOutTime;
    } else {
        color = (color & 0x00FFFFFFu) | 0xFF000000u;
        return;
    }
    if (a < 0.0) a = 0.0;
    if (a > 1.0) a = 1.0;
    const uint32_t alpha = static_cast<uint32_t>(a * 255.0);
    color = (color & 0x00FFFFFFu) | (alpha << 24);
}

void FadeRenderable::render() {
    if (startDelay <= 0.0) Renderable::render();
}
