#pragma once
// "Bend it like Duzivov": squads of chickens, one squad at a time, fly down
// from above the field, each with a football hanging below it; 3 to 3.5 s
// after the squad comes out every ball is kicked at the players. After 5 s
// at their stop the chickens fly back up and leave; the next squad comes
// once every chicken and ball of the last is gone. The later form has three
// larger squads whose stop heights step down in threes.
#include <cstdint>

#include "game/waves/WaveScript.h"

class EnemyGroup;
class GroupFirstN;

class WaveFootballKick : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    WaveFootballKick();
    // The squad keeper in the enemy layer, then each squad into its reserve.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Squad r of n chickens, each with its ball. False when this peer's
    // role refused an object (the rest is not built).
    bool buildSquad(GroupFirstN* keeper, int32_t r, int32_t n) const;
    // Chicken i of squad r, its program and its ball, into the squad.
    bool buildChicken(EnemyGroup* squad, int32_t r, int32_t i, int32_t n) const;
};
