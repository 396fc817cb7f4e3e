#pragma once
// A renderable that appears after a delay, fades in, stays, fades out and
// removes itself, through the alpha byte of its colour only.
#include "engine/gfx/Renderable.h"

class FadeRenderable : public Renderable {
public:
    // Ask for deletion once the lifetime is over.
    bool bDeleteWhenDone = true;
    // Seconds before the object appears and its clock starts.
    double startDelay = 0.0;
    // Seconds from appearing to the end.
    double lifetime = 999999.0;
    // 0: no fade.
    double fadeInTime = 0.0;
    double fadeOutTime = 0.0;
    // Seconds since it appeared.
    double age = 0.0;

    FadeRenderable() = default;
    ~FadeRenderable() override = default;

    void tick(double time, double delta) override;
    // Nothing is drawn or counted during the delay.
    void render() override;
};
