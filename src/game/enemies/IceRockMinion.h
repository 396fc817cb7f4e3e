#pragma once
// The ice rock of a boss fight: no coin, not counted in the statistics,
// worth 1 point at every size; it breaks into minions.
#include "game/enemies/IceRock.h"

class IceRockMinion : public IceRock {
    OQA_DECLARE_CLASS();

public:
    IceRockMinion();
    ~IceRockMinion() override = default;

    IceRock* createChunk() override;
    void netPostReplicate() override;
};
