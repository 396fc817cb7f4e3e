#pragma once
// Waits where the previous command left off for a given time.
#include "game/navigation/NavCommand.h"

class NavDelay : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    // Target := the start position and angle.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    // The duration := delay.
    virtual void local_construct(double delay);
};
