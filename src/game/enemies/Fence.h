#pragma once
// An electric fence: an arc between two other enemies that switches on and
// off on a fixed cycle, shows a warning beam before it switches on, burns
// the players' circles it crosses while on and dies when an end point goes.
// It has no circle and no hit points: shots pass through.
#include <memory>

#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Renderable.h"
#include "game/effects/StripBeam.h"
#include "game/enemies/Enemy.h"
#include "game/vocabulary/DamageType.h"

class ElectricityArcSkin;
class LoopingSound;
class Packet;

class Fence : public Enemy {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_OFF = 0, STATE_ON = 1 };
    // Damage per server frame to a touching circle, and its type.
    static constexpr int32_t ARC_DAMAGE = 1000;
    static constexpr int32_t ARC_DAMAGE_TYPE = DAMAGE_LIGHTNING;
    // The shortest on or off time: one engine frame. Two zero times would
    // schedule each other at once without end.
    static constexpr double MIN_CYCLE_TIME = 0.001;

    // Seconds before switch-on from which the warning beam shows.
    double warningLead = 1.0;
    ObjectRef<Enemy> endPoint1{this};
    ObjectRef<Enemy> endPoint2{this};
    Renderable endPoint1Visual;
    Renderable endPoint2Visual;
    StripBeam warningBeam;
    // Between the two insets, recomputed every frame.
    float beamLength = 0.0f;
    // Counts down while off (clients); the warning shows at or below 0.
    double warningTimer = 0.0;
    // The hum while on (clients only).
    std::unique_ptr<LoopingSound> loopingSound;
    float endInset = 0.0f;
    double onTime = 0.0;
    double offTime = 0.0;

    // The arc skin (16 knots, 8 at low detail), the pictures of both ends
    // and the warning beam; not counted in the statistics.
    Fence();
    ~Fence() override;

    // Sends local_construct to every peer and runs it here.
    void construct(Enemy* newEndPoint1, Enemy* newEndPoint2, float newEndInset, double newOnTime,
                   double newOffTime, double startDelay, float newScale);
    // End points, inset, the cycle's times (each at least MIN_CYCLE_TIME),
    // scale; on after startDelay. A peer's end point that is the fence
    // itself, a non-finite number or a negative time is malformed.
    virtual void local_construct(ReceivedPacket* from, Enemy* newEndPoint1, Enemy* newEndPoint2, float newEndInset,
                                 double newOnTime, double newOffTime, double startDelay, float newScale);

    // The geometry between the end points, the clients' visuals and hum,
    // the server's burn while on, and the server's kill when an end is gone.
    void tick(double time, double delta) override;
    // On clients the arc's length and the end pictures, between the end
    // points where they stand.
    void updateLook() override;
    // On: the arc; off and warning: the beam; then both end pictures.
    void render() override;
    // Off: the hum stops, on after offTime; on: the hum (clients), off after onTime.
    void local_onStateChange(ReceivedPacket* from) override;
    // The enemy's death; clients spark when it was on with both ends in the field.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Enemy's state, the state, both end points, inset and the two times (halves).
    void netSerializeState(Packet& packet) override;

    ElectricityArcSkin* arc() const;
    // The far end of the arc: position + beamLength along the rotation.
    Vector farEnd() const;

private:
    // Server: every hittable, non-passive player circle in the arc is burnt.
    void server_burn();
    // Clients: arc, warning beam, end pictures and the hum's pan.
    void updatePresentation(double time, double delta, const Vector& direction);
    // The end pictures at both ends of the arc, facing each other.
    void placeEnds(const Vector& direction);
};
