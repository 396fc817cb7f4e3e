#pragma once
// "From Cover To Cover": two banks of cover, three curved rows of barriers
// on each side rising from the side edge to the top edge; forty chicks and
// chickens of rising strength, sixteen at a time, loiter on one side and
// dash across to the other. The barriers leave when the attackers are gone.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class GroupFirstN;

class WaveFromCoverToCover : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t ROWS = 3;
    static constexpr int32_t ATTACKER_PAIRS = 20;
    static constexpr int32_t ACTIVE = 16;

    WaveFromCoverToCover();
    // The left bank, the right bank, then the attackers.
    void local_createWave(ReceivedPacket* from) override;

private:
    // The play field's width and height.
    struct Field {
        float width = 0;
        float height = 0;
    };

    // Row r of side s: its path and its segments flying onto it. False when
    // this peer's role refused an object (the rest is not built).
    static bool buildRow(OqaBase* enemies, OqaBase* helpers, int32_t s, int32_t r, const Field& field);
    // Attacker (u, v) in the queue with its start and eight legs.
    static bool buildAttacker(GroupFirstN* queue, int32_t u, int32_t v, const Field& field);
    // The attacker of pair u, skinned; NULL when refused.
    static Enemy* makeAttacker(int32_t u);
};
