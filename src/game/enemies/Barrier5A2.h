#pragma once
// The medium straight segment: a barrier with a damage display, hit points 1000 + 100 per planet.
#include "game/enemies/LedBarrier.h"

class Barrier5A2 : public LedBarrier {
    OQA_DECLARE_CLASS();

public:
    Barrier5A2();

    // Sender of local_construct (the class's own record).
    void construct(Enemy* newAnchor, float hitPointFactor, float newScale, float newBendAngle, float newAngleOffset);
    // The base's set-up, then the three circles.
    void local_construct(ReceivedPacket* from, Enemy* newAnchor, float hitPointFactor, float newScale,
                         float newBendAngle, float newAngleOffset) override;
};
