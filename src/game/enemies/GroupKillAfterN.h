#pragma once
// A group that kills the rest of its members once N of them have died.
#include <cstdint>

#include "game/enemies/EnemyGroup.h"

class GroupKillAfterN : public EnemyGroup {
    OQA_DECLARE_CLASS();

public:
    int32_t numberN = 0;
    int32_t killCount = 0;

    // No ordered-kill bonus.
    GroupKillAfterN();
    ~GroupKillAfterN() override = default;

    // Handlers of the records in GroupKillAfterNRPCs.h.
    virtual void local_construct(ReceivedPacket* from, int32_t numberN);
    // EnemyGroup's bookkeeping, then one more death.
    void onMemberDeath(Enemy* member) override;
    void tick(double time, double delta) override;
    // Enemy's state, then numberN and killCount.
    void netSerializeState(Packet& packet) override;
};
