#pragma once
// "Centipede": four chains of birds, one after the other, wind up a single
// zig-zag track from the bottom of the play field to its top: eight runs 50
// units apart, each a little narrower than the one below, then straight up
// and out. The chains have 12, 24, 36 and 48 segments released 0.2 s apart
// and grow tougher; a segment that reaches the end is removed unshot. The
// background scrolls the other way.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupFirstN;
class HelperBezierPath;

class WaveCentipede : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t CENTIPEDES = 4;
    // Centipede b has SEGMENTS_STEP x (b + 1) segments.
    static constexpr int32_t SEGMENTS_STEP = 12;
    // Horizontal runs of the track, and its knots.
    static constexpr int32_t RUNS = 8;
    static constexpr int32_t KNOTS = 25;
    // Each run stands this far above the one below and ends this far
    // short of it at both sides.
    static constexpr float RUN_STEP = 50.0f;
    // The track starts 1.1 half widths out and leaves 1.15 half heights up.
    static constexpr double EDGE_REACH_X = 1.1;
    static constexpr double EXIT_REACH_Y = 1.15;
    // The middle knot of a run pulls a third of the run's half length.
    static constexpr double RUN_PULL = 0.33;

    WaveCentipede();
    // The base intro, then the scroll turned round and the zoom at 1.
    void local_showIntro() override;
    // The track, the centipede queue, then each centipede with its segments.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Centipede b into the queue's reserve. False when an object was refused.
    static bool buildCentipede(GroupFirstN* queue, HelperBezierPath* track, int32_t b);
};
