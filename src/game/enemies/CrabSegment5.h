#pragma once
// One link of a crab arm: an enemy at a fixed place in the frame of the link
// before it, turning about its joint by an eased angle that its arm orders
// with a delay. Each link hands its world transform on to the next sibling,
// so a chain bends joint after joint. Links keep 0 hit points: hits land on
// their circles but never hurt them.
#include "engine/core/math/Vector.h"
#include "fx/InterpolatedValue.h"
#include "game/enemies/Enemy.h"

class Packet;

class CrabSegment5 : public Enemy {
    OQA_DECLARE_CLASS();

public:
    // Curve 6, (1 - cos(t pi)) / 2: an ease in and out.
    static constexpr int JOINT_CURVE = 6;
    // No pending angle.
    static constexpr double NO_DELAY = -1.0;

    // On the boss's left side: angles negated, the mirrored picture.
    bool bMirrored = false;
    // The link's size within the whole arm, as its creator states it.
    float chainScale = 1.0f;
    // The turn about z relative to the previous link; not an angle value, so
    // the arms keep their angles inside (-pi, pi).
    InterpolatedValue jointAngle{JOINT_CURVE, true, false, 1.0f};
    // Seconds until pendingAngle becomes jointAngle's target; negative: none.
    double pendingAngleDelay = NO_DELAY;
    // Already negated when mirrored and wrapped into [-pi, pi).
    float pendingAngle = 0.0f;

    CrabSegment5() = default;
    ~CrabSegment5() override = default;

    // Every peer: Enemy's set-up, the place in the previous link's frame,
    // the scale, chainScale and the mirror flag. A peer's non-finite number
    // is malformed.
    virtual void local_construct(ReceivedPacket* from, bool bNewMirrored, Vector where, float newScale,
                                 float newChainScale);
    // Every peer: the turn's speed at once, the target after the delay.
    void local_setAngle(ReceivedPacket* from, float angle, double delay, float newSpeed);

    // The pending angle, the eased turn, the hand-over to the next sibling,
    // then Enemy's tick.
    void tick(double time, double delta) override;
    // The link at its turn, and the next link on it.
    void updateLook() override;
    // Enemy's state, the pending delay (half), pending angle, chainScale,
    // the joint's interpolation and the mirror bit. A peer's non-finite
    // number is malformed.
    void netSerializeState(Packet& packet) override;

    // a wrapped into [-pi, pi): pi is -pi.
    static float wrapJointAngle(float a);

protected:
    // local_construct's steps; false when refused (a peer's non-finite
    // number, or the role kept no navigator), and the kinds add nothing.
    bool constructLink(ReceivedPacket* from, bool bNewMirrored, const Vector& where, float newScale,
                       float newChainScale);
};
