#pragma once
// A player's controls. On the owner's machine: the steps that turn the keys,
// the joystick, the pointer and the touch points into the ship's target and
// the buttons, the record of them sent once per network tick, the history of
// the targets sent and the estimate of the server's copy of the target. On
// the server: that copy, with the edges of each button. The arithmetic of
// each owner step is a static function, so that it can be checked on its own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Vector.h"

class ControlHistoryEntry;
class GameConfiguration;
class NetRole;
class PlayField;
class PlayerInfo;

// Program-wide positions of the touch buttons in HUD units (pause, missile,
// fire): the HUD writes them, the player controls read them.
extern Vector touchPauseButtonPos;
extern Vector touchMissileButtonPos;
extern Vector touchFireButtonPos;

class PlayerControls {
public:
    using History = std::vector<std::unique_ptr<ControlHistoryEntry>>;

    // Kinds a touch point takes.
    enum TouchKind { TOUCH_UNCLASSIFIED = 0, TOUCH_MENU = 1, TOUCH_MISSILE = 2, TOUCH_STEER = 3, TOUCH_FIRE = 4 };
    // Distance from a touch button within which a point belongs to it.
    static constexpr float TOUCH_BUTTON_RADIUS = 55.0f;

    // --- Server copy ---
    // The edges gathered so far are dropped at the next tick.
    bool bResetControls = false;
    // The owner's pointer (screen units) and the ship's target (world units).
    Vector aim{0, 0, 0};
    Vector target{0, 0, 0};
    // The last record moved the target by less than 1 unit.
    bool bTargetSteady = false;
    // Held, went down, went up.
    bool bFire = false, bFirePressed = false, bFireReleased = false;
    bool bSatelliteFire = false, bSatelliteFirePressed = false, bSatelliteFireReleased = false;
    bool bMissile = false, bMissilePressed = false, bMissileReleased = false;
    // The first key that went down on the owner's machine, and the typed
    // character, since the last record; 0: none.
    int32_t newKey = 0;
    int32_t typedChar = 0;
    // The engine frame of the last record, and the held states at the end of
    // the previous frame that had one.
    int32_t lastControlFrame = 0;
    bool bPrevFire = false, bPrevSatelliteFire = false, bPrevMissile = false;

    // --- Owner side ---
    // The estimate of the server's target, its change in this frame and that
    // change per second mapped to -1..1.
    Vector estimatedTarget{0, 0, 0};
    Vector estimatedTargetDelta{0, 0, 0};
    float estimatedVelocityX = 0.0f;
    float estimatedVelocityY = 0.0f;
    // The owner's pointer as last broadcast by the server.
    Vector remoteAim{0, 0, 0};
    // The pointer steers (else keys and joystick): from the start, so that a
    // mouse player's ship follows the pointer before any press; never for the
    // second player on one machine.
    bool bPointerSteering = true;
    float touchOffset = 0.0f;
    // The targets sent, oldest first.
    History controlHistory;
    // Entries dropped from the history, kept for the next records so that a
    // steady game allocates none.
    History spareHistory;
    static constexpr size_t HISTORY_RESERVE = 256;
    Vector ownerAim{0, 0, 0};
    Vector ownerTarget{0, 0, 0};
    // Keyboard and joystick steering, screen units per second; z stays 0.
    Vector steerVelocity{0, 0, 0};
    // Set since the last record.
    bool bFireLatch = false, bSatelliteFireLatch = false, bMissileLatch = false;
    int32_t newKeyLatch = 0;
    int32_t typedCharLatch = 0;
    // Limit of steerVelocity per axis and scale of the analogue axes.
    float maxSpeed = 512.0f;

    PlayerControls();
    ~PlayerControls();
    PlayerControls(const PlayerControls&) = delete;
    PlayerControls& operator=(const PlayerControls&) = delete;

    // Server: a record from the owner. The first record of a frame starts
    // its edges; a later one keeps the frame's first key.
    void receive(const Vector& aim, const Vector& target, bool fire, bool satellite, bool missile, int32_t newKey,
                 int32_t typedChar);
    // Server, every tick: the edges go when asked (bResetControls) or once a
    // frame has passed since the last record.
    void resetEdges();
    // Owner, every tick of this machine's record: keys, joystick, pointer and
    // touch points move the target and set the latches (not while an
    // overlay or the chat entry holds them), the estimate follows, and once
    // per network tick the record goes to the server with fresh latches after.
    void tickOwner(PlayerInfo& record, NetRole* role, PlayField* playField, double dt);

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
    // Dropped entries move to spare when one is given.
    static void estimateTarget(History& history, double t, double frameTime, const Vector& ownerTarget, double dt,
                               float maxSpeed, Vector& target, Vector& delta, float& velocityX, float& velocityY,
                               History* spare = nullptr);

private:
    void tickTouchPoints(PlayField* playField, const GameConfiguration& config, float worldScale);
    void estimateServerTarget(NetRole* role, double dt);
};
