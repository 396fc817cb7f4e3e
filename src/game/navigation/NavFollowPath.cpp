/*
 * Turns an eased progress into a target on a path the command refers to but does not own.
 * Construction stores the range and derives the rate, begin puts the progress at the start of that
 * range, and each step advances it before reading the path's point and heading. The range must
 * therefore be in place before begin runs.
 */
#include "game/navigation/NavFollowPath.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/gfx/MathConstants.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavFollowPathRPCs.h"
#include "game/navigation/NavMove.h"
#include "game/navigation/NavPathPosition.h"
#include "game/paths/HelperBezierPath.h"

OQA_IMPLEMENT_HASHED_CLASS(NavFollowPath, 0x427d8f3e, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavFollowPath))

void NavFollowPath::render() { NavPathPosition::drawHelperPath(this, pPath.get()); }

void NavFollowPath::netSerializeState(Packet& packet) {
    NavCommand::netSerializeState(packet);
    serializeReference(packet, pPath, &HelperBezierPath::classRecord);
    pathProgress.serializeWithCurve(packet);
    packet.doHalf(&fromFraction);
    packet.doHalf(&toFraction);
    packet.doBool(&bReverseFacing);
}

void NavFollowPath::step(double time, double delta) {
    // A frame of no time adds nothing, even at an unbounded rate.
    if (delta != 0.0) pathProgress.tick(time, delta);
    HelperBezierPath* path = pPath.get();
    // Without a path the last target stays, and the command ends however far the progress has
    // come.
    if (!path) {
        bFinished = true;
        return;
    }
    targetPosition = path->evaluateAt(pathProgress.value, &targetAngle);
    // The path writes its heading afresh in every step that gets here, so the half turn does not
    // add up from frame to frame.
    if (bReverseFacing) targetAngle += PI;
    if (pathProgress.progress >= 1.0f) bFinished = true;
}

void NavFollowPath::local_begin(ReceivedPacket*, Enemy*, Vector, float) {
    pathProgress.setValue(fromFraction);
    pathProgress.setTarget(toFraction);
}

void NavFollowPath::local_construct(ReceivedPacket* received, HelperBezierPath* path, int32_t easing, bool bTimeBased,
                                    float from, float to, float speed) {
    // Checked before any field is written, so a refused construction changes nothing here.
    if (!acceptCurve(received, easing)) return;
    pPath = path;
    fromFraction = from;
    toFraction = to;
    pathProgress.curve = easing;
    if (bTimeBased) {
        pathProgress.speed = speed;
        return;
    }
    // World units per second over the run.
    const double length = std::fabs(double(to) - double(from)) * (path ? double(path->path.totalLength) : 0.0);
    // A run from 0.75 to 0.25 of a path 400 units long has length 200, the same as the opposite
    // run; without a path the length is 0.
    pathProgress.speed = NavMove::rateOver(speed, length);
}

void NavFollowPath::local_setReverseFacing(bool bReverse) { bReverseFacing = bReverse; }
