#pragma once
// "Raise the Curtain": three acts of eight rows part from a short line across
// the centre, each bird dropping and then bending out along one of twelve
// shared paths, six to either side; an act comes only when the one before is
// gone. The later form flies pilots and armoured chickens on a wider field.
#include <cstdint>

#include "game/waves/WaveScript.h"

class EnemyGroup;
class GroupFirstN;
class HelperBezierPath;

class WaveSplitCurtains : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    // Paths per side, acts, rows per act.
    static constexpr int32_t PATHS_PER_SIDE = 6;
    static constexpr int32_t ACTS = 3;
    static constexpr int32_t ROWS = 8;

    WaveSplitCurtains();
    // The base intro, then the field's zoom: 1.0 first, 1.25 in the later form.
    void local_showIntro() override;
    // The twelve paths, the act queue, then every act with its rows.
    void local_createWave(ReceivedPacket* from) override;

private:
    // The paths by side (0 right, 1 left), then by index outwards.
    using Paths = HelperBezierPath* [2][PATHS_PER_SIDE];

    // Path j of a side: from the centre line heading down to 1.2 half-widths
    // out, heading straight outwards. NULL when the role refused it.
    static HelperBezierPath* buildPath(int32_t side, int32_t j, float halfWidth);
    // Act r into the queue's reserve with its eight rows.
    bool buildAct(GroupFirstN* queue, int32_t act, const Paths& paths);
    // One bird of row q on path [side][j] of act r: the bird, its ride, its end.
    bool buildBird(EnemyGroup* row, int32_t act, int32_t q, int32_t side, int32_t j, const Paths& paths);
};
