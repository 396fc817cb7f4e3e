/*
 * Works out steering values from what the caller passes in and keeps no state between calls.
 * Keyboard steering adds acceleration and then runs through the braking step, which also applies
 * the speed limit. The estimator trims the caller's history, which must be in ascending time
 * order, and rebuilds from it where the target stood at an earlier time.
 */
#include "game/player/PlayerControls.h"

#include <algorithm>
#include <cmath>

#include "game/player/ControlHistoryEntry.h"
#include "platform/Color.h"

// Linear in the setting: 0 gives 2048, and 4 gives 8192 + 2048 = 10240.
double PlayerControls::steeringRate(int sensitivity) { return sensitivity * 0.25 * 8192.0 + 2048.0; }

float PlayerControls::brakeAxis(float velocity, double k, double dt, float maxSpeed) {
    double brake = 0.5 * k * dt;
    if (velocity > 0) return std::min(maxSpeed, static_cast<float>(std::max(0.0, velocity - brake)));
    if (velocity < 0)
        return std::min(0.0f, static_cast<float>(std::max(static_cast<double>(-maxSpeed), velocity + brake)));
    return velocity;
}

float PlayerControls::steerAxis(float velocity, bool bNegative, bool bPositive, double k, double dt, float maxSpeed) {
    // Both directions held cancel out, which leaves friction alone. One held direction gains half
    // of K x dt net: from 0 with k 2048 and dt 0.01, +20.48 less 10.24 gives 10.24.
    if (bNegative) velocity = static_cast<float>(velocity - k * dt);
    if (bPositive) velocity = static_cast<float>(velocity + k * dt);
    return brakeAxis(velocity, k, dt, maxSpeed);
}

float PlayerControls::dragFactor(int setting) {
    static const float factors[5] = {0.75f, 1.0f, 2.0f, 3.0f, 4.0f};
    return factors[std::clamp(setting, 0, 4)];
}

uint32_t PlayerControls::turnHue(uint32_t colour) {
    float h = 0, s = 0, v = 0, a = 0;
    colorToHsv(colour, &h, &s, &v, &a);
    // The remainder wraps the hue back into the circle: 0.75 + 0.5 = 1.25 becomes 0.25.
    h = std::fmod(h + 0.5f, 1.0f);
    return hsvToColor(h, s, v, a);
}

static float distance3(const Vector& a, const Vector& b) {
    Vector d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

int PlayerControls::classifyTouch(const Vector& w, const Vector& missileButton, const Vector& menuButton,
                                  const Vector& fireButton, int firingMethod, int steeringPoints) {
    // The order decides where button circles overlap: missile wins over menu, and menu over fire.
    if (distance3(w, missileButton) < TOUCH_BUTTON_RADIUS) return TOUCH_MISSILE;
    if (distance3(w, menuButton) < TOUCH_BUTTON_RADIUS) return TOUCH_MENU;
    if (distance3(w, fireButton) < TOUCH_BUTTON_RADIUS && (firingMethod == 1 || firingMethod == 2)) return TOUCH_FIRE;
    if (steeringPoints == 0) return TOUCH_STEER;
    if (steeringPoints == 1 && firingMethod == 3) return TOUCH_FIRE;
    return TOUCH_UNCLASSIFIED;
}

Vector PlayerControls::followPointer(const Vector& target, const Vector& q, double maxStep) {
    if (maxStep < 0 || distance3(q, target) <= maxStep) return q;
    double theta = std::atan2(q.y - target.y, q.x - target.x);
    Vector moved = target;
    // The step is split along the bearing to q and z stays: from (0, 0) toward (30, 40) with
    // maxStep 10 the target moves to (6, 8).
    moved.x = static_cast<float>(moved.x + std::cos(theta) * maxStep);
    moved.y = static_cast<float>(moved.y + std::sin(theta) * maxStep);
    return moved;
}

// (a - from) / (to - from) in single precision, 0 for equal ends, within 0..1.
static float fraction(double a, double from, double to) {
    // Subtracting in double before narrowing keeps the small gap between two large times.
    float span = static_cast<float>(to - from);
    if (span == 0.0f) return 0.0f;
    float f = static_cast<float>(a - from) / span;
    // The negated test also catches NaN.
    if (!(f > 0.0f)) return 0.0f;
    return std::min(f, 1.0f);
}

static float mapVelocity(float change, double dt, float maxSpeed) {
    // With change 5, dt 0.1 and maxSpeed 100 the rate is 50, unit is 0.75 and the result 0.5.
    // maxSpeed must not be 0 here.
    double rate = dt > 0 ? change / dt : 0.0;
    double unit = std::clamp((rate + maxSpeed) / (2.0 * maxSpeed), 0.0, 1.0);
    return static_cast<float>(unit * 2.0 - 1.0);
}

void PlayerControls::estimateTarget(History& history, double t, double frameTime, const Vector& ownerTarget, double dt,
                                    float maxSpeed, Vector& target, Vector& delta, float& velocityX, float& velocityY) {
    Vector old = target;
    delta = Vector{0, 0, 0};
    if (history.empty()) return;

    // Entries older than a second before t go, oldest first.
    auto keep = std::find_if(history.begin(), history.end(), [&](const auto& e) { return e->time >= t - 1.0; });
    history.erase(history.begin(), keep);
    if (history.empty()) return;

    // The newest entry sent before t.
    size_t i = history.size();
    while (i > 0 && !(history[i - 1]->time < t)) --i;
    if (i == 0) {
        target = history.front()->target;
    } else {
        const ControlHistoryEntry& e = *history[i - 1];
        // After the newest entry the line runs on to the owner's present target at the frame time.
        Vector next = ownerTarget;
        double nextTime = frameTime;
        if (i < history.size()) {
            next = history[i]->target;
            nextTime = history[i]->time;
        }
        float f = fraction(t, e.time, nextTime);
        target = e.target + (next - e.target) * f;
    }

    delta = target - old;
    // Returns before mapVelocity would divide by a zero speed.
    if (maxSpeed == 0) {
        velocityX = velocityY = -1.0f;
        return;
    }
    velocityX = mapVelocity(delta.x, dt, maxSpeed);
    velocityY = mapVelocity(delta.y, dt, maxSpeed);
}
