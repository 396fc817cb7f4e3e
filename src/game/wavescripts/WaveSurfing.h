#pragma once
// "Surfing the Wave": five wave-shaped paths cross the field from beyond one
// side to beyond the other, each higher crested than the last; four sets of
// sixteen rows ride them, the first and third left to right, the others back
// the other way, surging at the ends and slow over the crest. Two danger
// rings mark the field left and right of the centre as the wave starts.
#include <cstdint>

#include "game/waves/WaveScript.h"

class EnemyGroup;
class GroupFirstN;
class HelperBezierPath;

class WaveSurfing : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t PATHS = 5;
    static constexpr int32_t SETS = 4;
    static constexpr int32_t ROWS = 16;

    WaveSurfing();
    // The base intro, then the two danger rings (clients only).
    void local_showIntro() override;
    // The five paths, the set queue, then every set with its rows.
    void local_createWave(ReceivedPacket* from) override;

private:
    using Paths = HelperBezierPath* [PATHS];

    // Path i: ends 1.1 half-widths out, lower as i grows; crest at the centre.
    // NULL when the role refused it.
    static HelperBezierPath* buildPath(int32_t i, float halfWidth, float halfHeight);
    // Set r into the queue's reserve with its sixteen rows.
    static bool buildSet(GroupFirstN* queue, int32_t set, const Paths& paths);
    // The rider of row q on path j in set r: the bird, its ride, its end.
    static bool buildRider(EnemyGroup* row, int32_t set, int32_t j, HelperBezierPath* path);
};
