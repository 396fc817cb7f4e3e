#pragma once
// The second Henterprise fight: the ship lies at the left edge, bow to the
// right, enters there, warns, fires its electric arc and pulls back under a
// feather flock, then repeats a slow sweep along its edge firing bolt fans,
// eight chick launches with a long shudder, another flock. Each of its four
// damage stages drops a power-up, three gifts and a satellite; the third
// also sends it out and round to the right edge, where it starts over.
// Beaten, it drops a power-up and a gift and leaves a wreck that drifts out
// through its edge. Every peer runs the states and the movements; the
// server sends the attacks and makes the wreck.
#include <cstdint>

#include "game/bosses/BossHenterprise.h"

class BossHenterpriseB : public BossHenterprise {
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
        STATE_CROSS = 10,
    };
    static constexpr int32_t DAMAGE_STAGES = 4;
    static constexpr int32_t HIT_POINTS = 180000;
    static constexpr int32_t POINTS = 180000;
    // The stage that sends the ship to the other side.
    static constexpr int32_t CROSSING_STAGE = 2;
    static constexpr float SWEEP_SPEED = 40.0f;
    static constexpr float SWEEP_REACH = 0.8f;

    // Four damage stages, 180,000 points.
    BossHenterpriseB();
    ~BossHenterpriseB() override = default;

    // Sender of local_construct on every peer.
    void construct();
    // The body's state, then the state record.
    void netSerializeState(Packet& packet) override;
    // The body's death, a power-up and a gift; the server leaves the wreck.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Every peer: the stage's drops; at stage 2 the move to the other side;
    // suspense and a shake; the body's bow explosions.
    void onDamageStageChanged() override;

    // The edge and facing of the current damage stage: left up to stage 1,
    // right from stage 2. More stages than the table holds is fatal.
    void updateFaceSigns() override;

private:
    const Fight* fight() const override { return &FIGHT; }
    // Bolt fans on the sweep, a long shudder with the first chick launch.
    static constexpr Fight FIGHT{
        .hitPoints = HIT_POINTS, .approach = STATE_APPROACH, .charge = STATE_CHARGE, .arc = STATE_ARC,
        .pullBack = STATE_PULL_BACK, .sweep = STATE_SWEEP, .pause = STATE_PAUSE, .launch = STATE_LAUNCH,
        .flock = STATE_FLOCK, .exit = STATE_EXIT, .nextEdge = STATE_CROSS, .afterArc = STATE_PULL_BACK,
        .sweepSpeed = SWEEP_SPEED, .sweepReach = SWEEP_REACH, .sweepAttackKind = 4, .sweepAttackInterval = BOLT_INTERVAL,
        .launchAttackKind = 5, .bShudderEveryLaunch = false, .shudderSize = LONG_SHUDDER_SIZE,
        .shudderLoopRate = LONG_SHUDDER_LOOP_RATE, .flockDelay = 5.0};
};
