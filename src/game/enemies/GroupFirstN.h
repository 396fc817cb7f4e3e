#pragma once
// A group that holds its members in a reserve and keeps at most N of them
// out, releasing the next as soon as one is gone.
#include <cstdint>

#include "game/enemies/EnemyGroup.h"

class ReceivedPacket;

class GroupFirstN : public EnemyGroup {
    OQA_DECLARE_CLASS();

public:
    ObjectRef<OqaBase> pReserve{this};
    int32_t numberN = 0;

    // No ordered-kill bonus.
    GroupFirstN();
    // The reserve goes with its waiting members.
    ~GroupFirstN() override;

    // N below 1 is taken as 1 (logged): the group could never empty.
    // N below 1 is taken as 1, with a line (from a peer, of the received
    // packet's budget).
    virtual void local_construct(ReceivedPacket* from, int32_t numberN);
    void local_addMember(ReceivedPacket* from, Enemy* member) override;
    void local_setIntangible(bool bFlag) override;
    bool isEmpty() override;
    void tick(double time, double delta) override;
    void netSerializeState(Packet& packet) override;
};
