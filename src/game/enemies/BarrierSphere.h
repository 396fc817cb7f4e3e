#pragma once
// A round barrier post whose picture cracks in three stages; throws sparks,
// debris and a clang at each new stage. 6000 hit points + 100 per planet.
#include "game/enemies/AnchoredBarrier.h"

class BarrierSphere : public AnchoredBarrier {
    OQA_DECLARE_CLASS();

public:
    BarrierSphere();

    void construct(Enemy* newAnchor, float hitPointFactor, float newScale, float newBendAngle, float newAngleOffset);
    // The base's set-up, then the one circle.
    void local_construct(ReceivedPacket* from, Enemy* newAnchor, float hitPointFactor, float newScale,
                         float newBendAngle, float newAngleOffset) override;
    // Clients: sparks (detail on), debris and "impactMetal1".
    void onDamageStageChanged() override;
};
