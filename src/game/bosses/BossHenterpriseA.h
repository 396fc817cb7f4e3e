#pragma once
// The first Henterprise fight: the ship comes in 550 units above the top
// edge, holds at its middle, warns, fires its electric arc, lights eight
// beam warnings and fires the tapered pairs along them, then pulls back
// under a feather flock and repeats: a sweep along the top dropping egg
// pairs, eight chick launches with a shudder each, another flock. Beaten,
// it drops a power-up and a gift and leaves a retreating wreck.
// Every peer runs the states and the movements; the server sends the
// attacks and makes the wreck.
#include <cstdint>

#include "game/bosses/BossHenterprise.h"

class BossHenterpriseA : public BossHenterprise {
    OQA_DECLARE_CLASS();

public:
    enum {
        STATE_IDLE = 0,
        STATE_APPROACH = 1,
        STATE_CHARGE = 2,
        STATE_ARC = 3,
        STATE_WARN = 4,
        STATE_BEAMS = 5,
        STATE_PULL_BACK = 6,
        STATE_SWEEP = 7,
        STATE_PAUSE = 8,
        STATE_LAUNCH = 9,
        STATE_FLOCK = 10,
    };
    static constexpr int32_t HIT_POINTS = 60000;
    static constexpr int32_t POINTS = 25000;
    static constexpr float SWEEP_SPEED = 200.0f;
    // How far along the edge the sweep reaches, of the half extent.
    static constexpr float SWEEP_REACH = 0.8f;
    static constexpr int32_t BEAM_PASSES = 4;
    // The shudder of each launch: a small figure gone in 0.25 s.
    static constexpr float SHUDDER_SIZE = 3.0f;
    static constexpr float SHUDDER_LOOP_RATE = 4.0f;

    // One damage stage, 25,000 points.
    BossHenterpriseA();
    ~BossHenterpriseA() override = default;

    // Sender of local_construct on every peer.
    void construct();
    // The body's state, then the state record.
    void netSerializeState(Packet& packet) override;
    void local_onStateChange(ReceivedPacket* from) override;
    // The body's death, a power-up and a gift; the server leaves the wreck.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Always the top edge, facing angle 0.
    void updateFaceSigns() override;

private:
    const Fight* fight() const override { return &FIGHT; }
    // Eggs on the sweep, a shudder with every chick launch.
    static constexpr Fight FIGHT{
        .hitPoints = HIT_POINTS, .approach = STATE_APPROACH, .charge = STATE_CHARGE, .arc = STATE_ARC,
        .pullBack = STATE_PULL_BACK, .sweep = STATE_SWEEP, .pause = STATE_PAUSE, .launch = STATE_LAUNCH,
        .flock = STATE_FLOCK, .exit = -1, .nextEdge = -1, .afterArc = STATE_WARN, .sweepSpeed = SWEEP_SPEED,
        .sweepReach = SWEEP_REACH, .sweepAttackKind = 3, .sweepAttackInterval = EGG_INTERVAL, .launchAttackKind = 5,
        .bShudderEveryLaunch = true, .shudderSize = SHUDDER_SIZE, .shudderLoopRate = SHUDDER_LOOP_RATE,
        .flockDelay = 3.0};
};
