#pragma once
// A picture of a story scene whose position, angle, swing and scale glide to
// new values along interpolation curves while the scene ticks it. The owner
// gives it its skin.
#include "engine/gfx/Renderable.h"
#include "fx/InterpolatedValue.h"
#include "fx/InterpolatedVector.h"

class AnimatedProp : public Renderable {
public:
    // Drawing scale in x and y before the animated scale; z is unused.
    Vector baseScale{1.0f, 1.0f, 1.0f};
    InterpolatedVector animPosition{1, true, 1.0f};
    // Turns the shorter way.
    InterpolatedValue animAngle{1, true, true, 1.0f};
    // A second turn on top of the angle, for rocking and waving.
    InterpolatedValue animSwing{1, true, false, 1.0f};
    InterpolatedValue animScale{1, true, false, 1.0f};

    AnimatedProp();
    ~AnimatedProp() override = default;

    // The set operations jump; the glides take the curve and the duration (> 0).
    void setPosition(float x, float y, float z);
    void moveTo(int curve, float x, float y, float z, double duration);
    void setAngle(float angle);
    void rotateTo(int curve, float angle, double duration);
    void setSwing(float angle);
    void swingTo(int curve, float angle, double duration);
    void setScale(float factor) override;
    void scaleTo(int curve, float factor, double duration);

    // The glides, the transform, then the state and children.
    void tick(double time, double delta) override;
};
