#pragma once
// Holds a place on a shared moving path: a fixed fraction to which the
// path adds its own moving phase.
#include "engine/core/object/ObjectReference.h"
#include "game/navigation/NavCommand.h"

class HelperBezierPath;

class NavPathPosition : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    float fraction = 0.0f;
    // Not owned; once the path is gone the target stays where it was.
    ObjectRef<HelperBezierPath> pPath{this};

    // The path as a grey-to-white line (debug drawing).
    void render() override;
    // After the command's fields: the path, fraction (half).
    void netSerializeState(Packet& packet) override;
    // The target := the path's point and heading at fraction.
    void step(double time, double delta) override;
    // Handlers of the records in NavPathPositionRPCs.h.
    virtual void local_construct(HelperBezierPath* path, float fraction);

    // 32 points of the path through the formation's transform as a
    // grey-to-white line strip.
    static void drawHelperPath(NavCommand* command, HelperBezierPath* path);
};
