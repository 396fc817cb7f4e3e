#pragma once
// The owner side's control arithmetic, kept apart from the record so that
// each step can be checked on its own: keyboard steering, the pointer
// target, touch classification, the half-turned paint colours and the
// estimate of the server's copy of the target.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Vector.h"

class ControlHistoryEntry;

class PlayerControls {
public:
    using History = std::vector<std::unique_ptr<ControlHistoryEntry>>;

    // Kinds a touch point takes.
    enum TouchKind { TOUCH_UNCLASSIFIED = 0, TOUCH_MENU = 1, TOUCH_MISSILE = 2, TOUCH_STEER = 3, TOUCH_FIRE = 4 };
    // Distance from a touch button within which a point belongs to it.
    static constexpr float TOUCH_BUTTON_RADIUS = 55.0f;

    // Keyboard steering rate for a sensitivity setting (0 to 4).
    static double steeringRate(int sensitivity);
    // One axis of the steering velocity: the held directions add K x dt each,
    // then friction takes 0.5 x K x dt toward 0 without crossing it and the
    // result is kept within +-maxSpeed.
    static float steerAxis(float velocity, bool bNegative, bool bPositive, double k, double dt, float maxSpeed);
    // Friction and limit alone.
    static float brakeAxis(float velocity, double k, double dt, float maxSpeed);

    // The dragging-sensitivity factor of a setting (0 to 4; others clamped).
    static float dragFactor(int setting);

    // The colour half a turn round the colour wheel, alpha kept.
    static uint32_t turnHue(uint32_t colour);

    // The kind of an unclassified touch point at w (HUD units) given the
    // three buttons, the firing method and the points already steering.
    static int classifyTouch(const Vector& w, const Vector& missileButton, const Vector& menuButton,
                             const Vector& fireButton, int firingMethod, int steeringPoints);

    // The target moved toward q: by at most maxStep in x and y when maxStep
    // is not negative, else straight onto q.
    static Vector followPointer(const Vector& target, const Vector& q, double maxStep);

    // The estimate of the server's target at time t (frame time minus the
    // ping): drops entries older than t - 1, interpolates between the sent
    // targets and updates target, delta and the mapped velocities. Nothing
    // changes but the delta (zeroed) when the history is or becomes empty.
    static void estimateTarget(History& history, double t, double frameTime, const Vector& ownerTarget, double dt,
                               float maxSpeed, Vector& target, Vector& delta, float& velocityX, float& velocityY);
};
