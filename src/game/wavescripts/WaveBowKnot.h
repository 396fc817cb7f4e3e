#pragma once
// "Bow Ties are Cool": three flights of 36 chicks and chickens sweep across
// the play field on six shared curved paths that fan out like the loops of a
// bow; a flight's rows come a quarter second apart and the next flight
// starts when the one before is gone. The later form brings armoured
// chickens, flies each flight one way and widens the play field by a quarter.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class EnemyGroup;
class GroupFirstN;
class Vector;
class HelperBezierPath;

class WaveBowKnot : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t PATHS = 6;
    static constexpr int32_t FLIGHTS = 3;
    static constexpr int32_t ROWS = 12;
    // Edge knots stand 1.1 half widths out and reach 1.15 half heights.
    static constexpr double EDGE_REACH_X = 1.1;
    static constexpr double EDGE_REACH_Y = 1.15;
    // Control offsets of the knots, in units whatever the zoom.
    static constexpr float KNOT_CONTROL = 200.0f;
    // Every pass eases on curve 11: fast at both ends, slow in the middle.
    static constexpr int32_t PASS_CURVE = 11;

    WaveBowKnot();
    // The base intro, then the play field's zoom: 1.0 for the first form,
    // 1.25 for the later one.
    void local_showIntro() override;
    // The paths, the flight queue, then each flight with its rows.
    void local_createWave(ReceivedPacket* from) override;

    // The shared tail of every bird of both bow-knot waves: into its row,
    // facing its way, one timed pass along the path from one fraction to
    // the other, then removed at the far end. False when this peer's role
    // refused a command.
    static bool flyPass(EnemyGroup* row, Enemy* bird, HelperBezierPath* path, float from, float to, float speed);
    // The flight queue in the enemy layer: one flight out at a time.
    static GroupFirstN* makeFlightQueue(OqaBase* enemies);
    // A still path in the wave-helper layer with its knots (point, control
    // offset) given after it is placed.
    static HelperBezierPath* makePath(OqaBase* helpers, const Vector* knots, int32_t knotCount);

private:
    // Flight k into the queue's reserve. False when an object was refused.
    bool buildFlight(GroupFirstN* queue, HelperBezierPath* const* paths, int32_t flight);
};
