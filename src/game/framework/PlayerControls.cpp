/*
 * Turns a player's keys, joystick, mouse and touches into a ship target and fire flags, and passes
 * them from the owner to the server. On the owner, tickOwner moves ownerTarget and collects
 * presses in latches; on a network tick it sends both as one record and empties the latches. On
 * the server copy, receive turns records into held, pressed and released flags, and resetEdges
 * clears the last two in a later frame. The owner also keeps a short history of sent targets, from
 * which estimateTarget works out where the server's copy stands.
 */
#include "game/framework/PlayerControls.h"

#include <algorithm>
#include <iterator>
#include <cmath>

#include "app/GameConfiguration.h"
#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/object/BasicLink.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"
#include "game/framework/ControlHistoryEntry.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "menu/ContextManager.h"
#include "platform/Color.h"

Vector touchPauseButtonPos{0, 0, 0};
Vector touchMissileButtonPos{0, 0, 0};
Vector touchFireButtonPos{0, 0, 0};

PlayerControls::PlayerControls() = default;

PlayerControls::~PlayerControls() = default;

// The speed a held key adds per second: 2048 at sensitivity 0 and 2048 more for each step, so 2
// gives 6144.
double PlayerControls::steeringRate(int sensitivity) { return sensitivity * 0.25 * 8192.0 + 2048.0; }

float PlayerControls::brakeAxis(float velocity, double k, double dt, float maxSpeed) {
    // Braking takes half of what a held key adds and stops at 0, so it cannot push the axis
    // backwards. With k 2048 and dt 0.25 the brake is 256: 1000 falls to 744, and 100 falls to 0.
    // The result is also held within maxSpeed.
    double brake = 0.5 * k * dt;
    if (velocity > 0) return std::min(maxSpeed, static_cast<float>(std::max(0.0, velocity - brake)));
    if (velocity < 0)
        return std::min(0.0f, static_cast<float>(std::max(static_cast<double>(-maxSpeed), velocity + brake)));
    return velocity;
}

float PlayerControls::steerAxis(float velocity, bool bNegative, bool bPositive, double k, double dt, float maxSpeed) {
    // Both directions together cancel out. The brake runs even while a key is held, so from rest
    // half the gain is lost: k 4096 and dt 0.25 add 1024, and 512 remains if maxSpeed allows it.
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
    h = std::fmod(h + 0.5f, 1.0f);
    return hsvToColor(h, s, v, a);
}

static float distance3(const Vector& a, const Vector& b) {
    Vector d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The missile and menu buttons are tested before steering, so a touch on one does not become the
// steering finger. The fire button counts only under firing methods 1 and 2; under the others a
// touch there is judged like one anywhere else.
int PlayerControls::classifyTouch(const Vector& w, const Vector& missileButton, const Vector& menuButton,
                                  const Vector& fireButton, int firingMethod, int steeringPoints) {
    if (distance3(w, missileButton) < TOUCH_BUTTON_RADIUS) return TOUCH_MISSILE;
    if (distance3(w, menuButton) < TOUCH_BUTTON_RADIUS) return TOUCH_MENU;
    if (distance3(w, fireButton) < TOUCH_BUTTON_RADIUS && (firingMethod == 1 || firingMethod == 2)) return TOUCH_FIRE;
    if (steeringPoints == 0) return TOUCH_STEER;
    if (steeringPoints == 1 && firingMethod == 3) return TOUCH_FIRE;
    return TOUCH_UNCLASSIFIED;
}

Vector PlayerControls::followPointer(const Vector& target, const Vector& q, double maxStep) {
    // A negative step means no limit: the target jumps to the pointer. Otherwise it moves straight
    // towards the pointer and lands on it once within reach: from (0, 0) to (30, 40) with a step
    // of 10 it gets to (6, 8).
    if (maxStep < 0 || distance3(q, target) <= maxStep) return q;
    double theta = std::atan2(q.y - target.y, q.x - target.x);
    Vector moved = target;
    moved.x = static_cast<float>(moved.x + std::cos(theta) * maxStep);
    moved.y = static_cast<float>(moved.y + std::sin(theta) * maxStep);
    return moved;
}

// (a - from) / (to - from) in single precision, 0 for equal ends, within 0..1.
static float fraction(double a, double from, double to) {
    float span = static_cast<float>(to - from);
    if (span == 0.0f) return 0.0f;
    float f = static_cast<float>(a - from) / span;
    // The negated test also turns a NaN into 0.
    if (!(f > 0.0f)) return 0.0f;
    return std::min(f, 1.0f);
}

static float mapVelocity(float change, double dt, float maxSpeed) {
    // Maps -maxSpeed..maxSpeed to -1..1: a change of 5 in 0.02 seconds is 250, which at a maxSpeed
    // of 500 gives 0.5. A dt of 0 counts as standing still. maxSpeed must not be 0; estimateTarget
    // returns before that.
    double rate = dt > 0 ? change / dt : 0.0;
    double unit = std::clamp((rate + maxSpeed) / (2.0 * maxSpeed), 0.0, 1.0);
    return static_cast<float>(unit * 2.0 - 1.0);
}

void PlayerControls::estimateTarget(History& history, double t, double frameTime, const Vector& ownerTarget, double dt,
                                    float maxSpeed, Vector& target, Vector& delta, float& velocityX, float& velocityY,
                                    History* spare) {
    Vector old = target;
    // Cleared first, so that the early returns for an empty history report no movement.
    delta = Vector{0, 0, 0};
    if (history.empty()) return;

    // Entries older than a second before t go, oldest first.
    auto keep = std::find_if(history.begin(), history.end(), [&](const auto& e) { return e->time >= t - 1.0; });
    // Old entries are handed back for tickOwner to fill again, which saves allocations. The erase
    // below then removes only emptied pointers.
    if (spare) std::move(history.begin(), keep, std::back_inserter(*spare));
    history.erase(history.begin(), keep);
    if (history.empty()) return;

    // The newest entry sent before t.
    size_t i = history.size();
    while (i > 0 && !(history[i - 1]->time < t)) --i;
    if (i == 0) {
        target = history.front()->target;
    } else {
        const ControlHistoryEntry& e = *history[i - 1];
        Vector next = ownerTarget;
        // After the last entry the path runs on to the owner's present target at frameTime.
        // Between entries at 1.0 and 1.1 seconds, a t of 1.075 gives a share of 0.75, so an x
        // going from 10 to 20 stands at 17.5.
        double nextTime = frameTime;
        if (i < history.size()) {
            next = history[i]->target;
            nextTime = history[i]->time;
        }
        float f = fraction(t, e.time, nextTime);
        target = e.target + (next - e.target) * f;
    }

    delta = target - old;
    // mapVelocity divides by maxSpeed, so 0 is answered here, with -1 on both axes.
    if (maxSpeed == 0) {
        velocityX = velocityY = -1.0f;
        return;
    }
    velocityX = mapVelocity(delta.x, dt, maxSpeed);
    velocityY = mapVelocity(delta.y, dt, maxSpeed);
}

// ---- server copy

void PlayerControls::receive(const Vector& aim_, const Vector& target_, bool fire, bool satellite, bool missile,
                             int32_t newKey_, int32_t typedChar_) {
    int frame = OQA->frameCount;
    // The first record of a frame starts its edges; a later one keeps the
    // frame's first key.
    if (frame > lastControlFrame) {
        // The flags as the earlier frame left them. Each record of this frame is compared with
        // them, so a second record with fire still held keeps bFirePressed set; compared with the
        // first record, it would clear it.
        bPrevFire = bFire;
        bPrevSatelliteFire = bSatelliteFire;
        bPrevMissile = bMissile;
        newKey = newKey_;
        typedChar = typedChar_;
    } else if (newKey == 0) {
        newKey = newKey_;
        typedChar = typedChar_;
    }
    aim = aim_;
    // Measured against the old target, so it must come before the assignment; steady means moved
    // by less than 1 unit.
    Vector d = target_ - target;
    bTargetSteady = d.x * d.x + d.y * d.y + d.z * d.z < 1.0f;
    target = target_;
    auto edges = [](bool r, bool prev, bool& held, bool& pressed, bool& released) {
        held = r;
        pressed = r && !prev;
        released = prev && !r;
    };
    edges(fire, bPrevFire, bFire, bFirePressed, bFireReleased);
    edges(satellite, bPrevSatelliteFire, bSatelliteFire, bSatelliteFirePressed, bSatelliteFireReleased);
    edges(missile, bPrevMissile, bMissile, bMissilePressed, bMissileReleased);
    lastControlFrame = frame;
}

void PlayerControls::resetEdges() {
    // Edges live through the frame their record arrived in: those of frame 50 are cleared by a
    // call in frame 51. bResetControls clears them whatever the frame. The held flags stay.
    if (!bResetControls && !(OQA->frameCount > lastControlFrame)) return;
    bFirePressed = bFireReleased = false;
    bSatelliteFirePressed = bSatelliteFireReleased = false;
    bMissilePressed = bMissileReleased = false;
    newKey = 0;
    typedChar = 0;
    bResetControls = false;
}

// ---- owner steps

namespace {

float controlsVectorLength(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

bool isBindingHeld(const OqaInput* input, int code) {
    return code > 0 && code < KEYCODE_COUNT && input->isKeyPressed(code);
}

}  // namespace

void PlayerControls::tickOwner(PlayerInfo& record, NetRole* role, PlayField* pf, double dt) {
    OqaInput* input = OQA->pInput;
    const GameConfiguration& config = GLOBAL->config;
    const int p = role->bSecondaryClient ? 1 : 0;
    if (p == 1) bPointerSteering = false;
    const float worldScale = pf->getWorldScale();
    const bool bMouse = input->inputMode == 1, bTouch = input->inputMode == 2;

    // The pointer.
    if (bMouse && p == 0 && GLOBAL->pContextManager && GLOBAL->pContextManager->pPointerLayer)
        ownerAim = GLOBAL->pContextManager->pPointerLayer->pointerPos;

    // An overlay or the chat entry holds the controls.
    const GameRoot* root = GameRoot::getCurrent();
    // While held, no keys, buttons or touches are read, but the clamp, the estimate and the record
    // below still run, so the server keeps getting the target.
    const bool bHeld = root && (root->hasOverlay() || root->isChatOpen());
    if (!bHeld) {
        // Keys and joystick.
        const double k = steeringRate(config.steeringSensitivity);
        const int joystick = config.joystickNumbers[p];
        Vector d = input->getJoystickPad(joystick);
        using Cfg = GameConfiguration;
        steerVelocity.x =
            steerAxis(steerVelocity.x, d.x < 0 || isBindingHeld(input, config.keyBindings[Cfg::KEY_LEFT][p]),
                      d.x > 0 || isBindingHeld(input, config.keyBindings[Cfg::KEY_RIGHT][p]), k, dt, maxSpeed);
        steerVelocity.y =
            steerAxis(steerVelocity.y, d.y < 0 || isBindingHeld(input, config.keyBindings[Cfg::KEY_DOWN][p]),
                      d.y > 0 || isBindingHeld(input, config.keyBindings[Cfg::KEY_UP][p]), k, dt, maxSpeed);
        Vector a = input->getJoystickAnalogue(joystick);
        // The stick acts at once, while keys build up steerVelocity. worldScale turns pixels into
        // world units: 400 pixels a second at scale 0.5 for 0.02 seconds moves the target by 4.
        ownerTarget += (steerVelocity + a * maxSpeed) * static_cast<float>(worldScale * dt);

        // Buttons.
        if (isBindingHeld(input, config.keyBindings[Cfg::KEY_FIRE][p]) ||
            isBindingHeld(input, config.joystickBindings[Cfg::JOY_FIRE][p]))
            bFireLatch = true;
        if (isBindingHeld(input, config.keyBindings[Cfg::KEY_ALT_FIRE][p]) ||
            isBindingHeld(input, config.joystickBindings[Cfg::JOY_ALT_FIRE][p]))
            bSatelliteFireLatch = true;
        if (isBindingHeld(input, config.keyBindings[Cfg::KEY_MISSILE][p]) ||
            isBindingHeld(input, config.joystickBindings[Cfg::JOY_MISSILE][p]))
            bMissileLatch = true;

        // The second player on this machine has no pointer, mouse or typing.
        if (p == 0) {
            // Steering moves to the keys when they move the ship, to the
            // pointer when a point goes down.
            Vector analogue = a * maxSpeed;
            if (bPointerSteering && (controlsVectorLength(steerVelocity) > 1 || controlsVectorLength(analogue) > 1))
                bPointerSteering = false;
            // Tested after the keys, so a pointer that is down wins over keys used in the same
            // frame.
            if (!bPointerSteering && input->isAnyPointerDown()) bPointerSteering = true;

            // Touch points.
            if (bTouch) tickTouchPoints(pf, config, worldScale);

            // The pointer target.
            if (bPointerSteering && (bMouse || config.touchControlMethod == 0)) {
                touchOffset = bMouse ? 0.0f : 50.0f;
                Vector q{ownerAim.x * worldScale, (ownerAim.y + touchOffset) * worldScale, ownerAim.z * worldScale};
                // Under touch the target follows at no more than 1024 pixels a second, scaled to
                // world units; otherwise -1 lets it jump.
                double maxStep = bTouch ? worldScale * 1024.0 * dt : -1.0;
                ownerTarget = followPointer(ownerTarget, q, maxStep);
            }

            // Mouse buttons, touch firing, the first new key and the typed character.
            if (bMouse) {
                auto button = [&](int action) {
                    int n = config.mouseButtons[action];
                    return n >= 0 && n < OqaInput::MOUSE_BUTTONS && input->isMouseButtonPressed(n);
                };
                if (button(0)) bFireLatch = true;
                if (button(1)) bSatelliteFireLatch = true;
                if (button(2)) bMissileLatch = true;
            }
            // This must follow tickTouchPoints, which sets bFireLatch for touches.
            if (bTouch && bFireLatch) bSatelliteFireLatch = true;
            // The first key since the last record is kept, including the escape that a touch on
            // the menu button latches.
            if (newKeyLatch == 0) newKeyLatch = input->getNewKey();
            if (typedCharLatch == 0) typedCharLatch = input->typedChar;
        }
        // Satellite autofire fires the satellites with the ship.
        if (config.bSatelliteAutofire && bFireLatch) bSatelliteFireLatch = true;
    }
    // The target stays where the ship may fly.
    pf->clampToShipRect(&ownerTarget);

    // Where the server's target stands now.
    estimateServerTarget(role, dt);

    // Once per network tick: the record, then fresh latches.
    if (role->bNetTick) {
        // Room for more than a second of records at any tick rate in use.
        if (controlHistory.capacity() == 0) {
            controlHistory.reserve(HISTORY_RESERVE);
            spareHistory.reserve(HISTORY_RESERVE);
        }
        if (spareHistory.empty()) {
            controlHistory.push_back(std::make_unique<ControlHistoryEntry>(OQA->getFrameTime(), ownerTarget));
        } else {
            controlHistory.push_back(std::move(spareHistory.back()));
            spareHistory.pop_back();
            controlHistory.back()->time = OQA->getFrameTime();
            controlHistory.back()->target = ownerTarget;
        }
        PlayerInfoSendControlsRPC::send(&record, ownerAim, ownerTarget, bFireLatch, bSatelliteFireLatch, bMissileLatch,
                                        newKeyLatch, typedCharLatch);
        // The latches are emptied only when a record has gone out, so a tap seen between two
        // network ticks still reaches the server.
        bFireLatch = bSatelliteFireLatch = bMissileLatch = false;
        newKeyLatch = typedCharLatch = 0;
    }
}

void PlayerControls::tickTouchPoints(PlayField* pf, const GameConfiguration& config, float worldScale) {
    OqaInput* input = OQA->pInput;
    for (BasicLink* link = input->touchList ? input->touchList->firstChild : nullptr; link; link = link->next) {
        if (!isLive(link)) continue;
        auto* point = static_cast<TouchPoint*>(link);
        Vector w = pf->screenToHud(point->screenPosition);
        // A new point finds its job, or waits for the next frame.
        if (point->usage == TOUCH_UNCLASSIFIED)
            point->usage = classifyTouch(w, touchMissileButtonPos, touchPauseButtonPos, touchFireButtonPos,
                                         config.touchFiringMethod, input->countPointersWithUsage(TOUCH_STEER));
        // A point keeps its job once it has one: a finger that slides off a button goes on working
        // it.
        switch (point->usage) {
            case TOUCH_MENU:
                if (point->down) newKeyLatch = DIK_ESCAPE;
                break;
            case TOUCH_MISSILE:
                if (point->down) bMissileLatch = true;
                break;
            case TOUCH_STEER:
                // Under control method 0 tickOwner steers to this aim after the loop; method 1
                // moves the target by the finger's motion instead.
                ownerAim = w;
                if (config.touchControlMethod == 1)
                    ownerTarget += point->motion * (dragFactor(config.touchDragSensitivity) * worldScale);
                if (config.touchFiringMethod == 0) bFireLatch = true;
                break;
            case TOUCH_FIRE:
                bFireLatch = true;
                break;
            default:
                break;
        }
    }
}

void PlayerControls::estimateServerTarget(NetRole* role, double dt) {
    // The node to the server; none, nothing to estimate.
    auto* node = static_cast<Node*>(role->nodes.firstChild);
    if (!node) return;
    double now = OQA->getFrameTime();
    // The server's copy lags by the ping: with 0.1 seconds at time 20.0 the history is read at
    // 19.9.
    estimateTarget(controlHistory, now - node->ping, now, ownerTarget, dt, maxSpeed, estimatedTarget,
                   estimatedTargetDelta, estimatedVelocityX, estimatedVelocityY, &spareHistory);
}
