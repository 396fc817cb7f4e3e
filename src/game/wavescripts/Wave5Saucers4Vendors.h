#pragma once
// "Divide and Conquer": five alien saucers fly in and hover in a row near
// the top, beaming straight down in turn every 4 s; between them four
// queues of small groups, three out at a time, close up when the front
// group falls while the next drops in from above. Each queue runs twelve
// groups from chicks through chickens to pilots, with two barrier pairs.
#include <cstdint>

#include "game/waves/WaveScript.h"

class EnemyGroup;
class GroupFirstN;
class HelperBezierPath;

class Wave5Saucers4Vendors : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t SAUCERS = 5;
    static constexpr int32_t QUEUES = 4;
    static constexpr int32_t GROUPS = 12;
    // Places in a group's row; groups out of a queue at once.
    static constexpr int32_t ROW = 3;
    static constexpr int32_t OUT_AT_ONCE = 3;

    // What stands at a place of a group's row.
    enum Kind { NONE, CHICK, CHICKEN, PILOT, BARRIER };
    static Kind memberKind(int32_t group, int32_t place);

    Wave5Saucers4Vendors();
    // The saucers, then each queue's path, keeper and groups.
    void local_createWave(ReceivedPacket* from) override;

private:
    // False when this peer's role refused an object (the rest is not built).
    static bool buildSaucer(OqaBase* enemies, int32_t n, float width, float height);
    static bool buildQueue(OqaBase* helpers, OqaBase* enemies, int32_t v, float width, float height);
    static bool buildGroup(GroupFirstN* keeper, HelperBezierPath* path, int32_t c, float x, float height);
    static bool buildMember(EnemyGroup* group, int32_t c, int32_t u);
};
