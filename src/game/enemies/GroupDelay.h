#pragma once
// A group that holds its members in a reserve and releases them in batches:
// the first after an initial delay, each further one after a random
// separation delay, and at once when it has no member out, if told to.
#include <cstdint>

#include "game/enemies/EnemyGroup.h"

class ReceivedPacket;

class GroupDelay : public EnemyGroup {
    OQA_DECLARE_CLASS();

public:
    ObjectRef<OqaBase> pReserve{this};
    double timeToNextBatch = 0.0;
    double separationDelayMin = 0.0;
    double separationDelayMax = 0.0;
    int32_t batchCount = 0;
    bool bForceSpawnIfEmpty = false;

    GroupDelay() = default;
    // The reserve goes with its waiting members.
    ~GroupDelay() override;

    // A batch count below 1 is taken as 1 (logged; from a peer, in a line of
    // the received packet's budget): the group could never empty.
    virtual void local_construct(ReceivedPacket* from, int32_t batchCount, bool bForceSpawnIfEmpty,
                                 double initialDelay, double separationDelayMin, double separationDelayMax);
    // Into the reserve.
    void local_addMember(ReceivedPacket* from, Enemy* member) override;
    void local_setIntangible(bool bFlag) override;
    bool isEmpty() override;
    void tick(double time, double delta) override;
    // Enemy's state, then the reserve.
    void netSerializeState(Packet& packet) override;
};
