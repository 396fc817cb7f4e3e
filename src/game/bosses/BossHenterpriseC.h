#pragma once
// The final Henterprise fight: five damage stages and a million hit points.
// The ship starts at the top edge and at every new stage backs out and
// comes in at the next edge, counter-clockwise (left, bottom, right, top).
// On each edge it warns, fires its arc, pulls back under a feather flock,
// then repeats a sweep along the edge (aimed cannon shots on one sweep,
// eggs or bolt fans on the next), eight metal-chicken launches and a flock.
// In the last stage it stays at the top and fires only fans of eight
// tapered beams along random warning lines. Every stage change drops a
// power-up, three gifts and a satellite; its death leaves the final wreck
// where it died. Every peer runs the states, the movements and the fans'
// draws; the server sends the attacks and makes the wreck.
#include <cstdint>

#include "engine/gfx/MathConstants.h"
#include "game/bosses/BossHenterprise.h"

class BossHenterpriseC : public BossHenterprise {
    OQA_DECLARE_CLASS();

public:
    enum {
        STATE_IDLE = 0,
        STATE_APPROACH = 1,
        STATE_CHARGE = 2,
        STATE_ARC = 3,
        STATE_PULL_BACK = 4,
        STATE_SWEEP = 5,
        STATE_PAUSE = 6,
        STATE_LAUNCH = 7,
        STATE_FLOCK = 8,
        STATE_EXIT = 9,
        STATE_NEXT_EDGE = 10,
        STATE_WARN = 12,
        STATE_VOLLEY = 13,
    };
    static constexpr int32_t DAMAGE_STAGES = 5;
    static constexpr int32_t HIT_POINTS = 1000000;
    static constexpr int32_t POINTS = 1000000;
    // The stage of the beam fans.
    static constexpr int32_t LAST_STAGE = 4;
    static constexpr float SWEEP_SPEED = 200.0f;
    // The sweep runs along the full half extent.
    static constexpr float SWEEP_REACH = 1.0f;
    static constexpr double CANNON_INTERVAL = 3.0;
    // The fans' offsets: uniform in [-SPREAD, SPREAD) of straight ahead.
    static constexpr float FAN_SPREAD = 0.4f * PI;

    // The sweep's attacks: 0 aimed cannon, 1 eggs or bolt fans; flips at
    // every state 6, whatever the edge.
    int32_t sweepAttackMode = 0;

    // Five damage stages, 1,000,000 points.
    BossHenterpriseC();
    ~BossHenterpriseC() override = default;

    // Sender of local_construct on every peer.
    void construct();
    // The body's state, then the state record.
    void netSerializeState(Packet& packet) override;
    void local_onStateChange(ReceivedPacket* from) override;
    // The body's death; the server leaves the final wreck in place.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Every peer: the stage's drops, the move to the next edge, suspense
    // and a shake, the body's bow explosions.
    void onDamageStageChanged() override;

    // The edge and facing of the current damage stage: top, left, bottom,
    // right, top. More stages than the table holds is fatal.
    void updateFaceSigns() override;

private:
    const Fight* fight() const override { return &FIGHT; }
    // Server: aimed cannon shots, or at a side edge bolt fans and else eggs.
    void sweepAttack(double time, const Fight& fight) override;

    // Metal chickens and a long shudder with the first launch; the sweep's
    // attack is its own.
    static constexpr Fight FIGHT{
        .hitPoints = HIT_POINTS, .approach = STATE_APPROACH, .charge = STATE_CHARGE, .arc = STATE_ARC,
        .pullBack = STATE_PULL_BACK, .sweep = STATE_SWEEP, .pause = STATE_PAUSE, .launch = STATE_LAUNCH,
        .flock = STATE_FLOCK, .exit = STATE_EXIT, .nextEdge = STATE_NEXT_EDGE, .afterArc = STATE_PULL_BACK,
        .sweepSpeed = SWEEP_SPEED, .sweepReach = SWEEP_REACH, .sweepAttackKind = 11,
        .sweepAttackInterval = CANNON_INTERVAL, .launchAttackKind = 6, .bShudderEveryLaunch = false,
        .shudderSize = LONG_SHUDDER_SIZE, .shudderLoopRate = LONG_SHUDDER_LOOP_RATE, .flockDelay = 5.0};
};
