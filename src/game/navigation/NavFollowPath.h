#pragma once
// Runs along a shared path from one fraction of it to another with an
// eased progress, and ends there.
#include "engine/core/object/ObjectReference.h"
#include "fx/InterpolatedValue.h"
#include "game/navigation/NavCommand.h"

class HelperBezierPath;

class NavFollowPath : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    // Not owned; once the path is gone the target stays and the command ends.
    ObjectRef<HelperBezierPath> pPath{this};
    // Its value is the current fraction; curve = easing, speed = rate.
    InterpolatedValue pathProgress{1, true, false, 1.0f};
    float fromFraction = 0.0f;
    float toFraction = 0.0f;
    // The target angle points backwards along the path.
    bool bReverseFacing = false;

    // The path as a grey-to-white line (debug drawing).
    void render() override;
    // After the command's fields: the path, the progress with its curve,
    // fromFraction, toFraction (halves), bReverseFacing (bit).
    void netSerializeState(Packet& packet) override;
    // The progress ticks; the target := the path at its value; done at the end.
    void step(double time, double delta) override;
    // The progress from fromFraction towards toFraction.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    virtual void local_construct(ReceivedPacket* received, HelperBezierPath* path, int32_t easing, bool bTimeBased,
                                 float from, float to, float speed);

    void local_setReverseFacing(bool bReverse);
};
