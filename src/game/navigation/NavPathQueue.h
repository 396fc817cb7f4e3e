#pragma once
// A place on a shared moving path taken by the owner's order among its
// live siblings: the first gets firstFraction, each next one
// fractionSpacing further.
#include "game/navigation/NavPathPosition.h"

class NavPathQueue : public NavPathPosition {
    OQA_DECLARE_CLASS();

public:
    float firstFraction = 0.0f;
    float fractionSpacing = 0.0f;

    // After the path position's fields: firstFraction, fractionSpacing (halves).
    void netSerializeState(Packet& packet) override;
    // fraction := the owner's slot, taken once.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    virtual void local_construct2(HelperBezierPath* path, float firstFraction, float fractionSpacing);

    // Live children of the owner's parent (neither marked for destruction
    // nor inactive) before the owner; 0 when the owner is not among them.
    int getQueueIndex() const;
};
