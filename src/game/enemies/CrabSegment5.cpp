/*
 * Turns one link of a chain about its joint and passes its matrix on to the next link.
 * local_setAngle stores a target and a delay, tick counts the delay down and hands the target to
 * jointAngle, and the resulting value becomes the rotation. updateLook then hangs the following
 * sibling on this link's transform.
 */
#include "game/enemies/CrabSegment5.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "game/enemies/CrabSegment5RPCs.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/HalfPrecision.h"
#include "game/navigation/Navigator.h"

OQA_IMPLEMENT_HASHED_CLASS(CrabSegment5, 0x42e17160u, OQA_PARENT(Enemy), OQA_NO_FACTORY)

float CrabSegment5::wrapJointAngle(float a) {
    // Brings an angle within -pi to pi: 4 becomes about -2.28. fmod keeps the sign, so for -4 this
    // line yields -4 again, and the next adds a full turn to give about 2.28.
    const float b = std::fmod(a + PI, TWO_PI) - PI;
    return a + PI < 0.0f ? b + TWO_PI : b;
}

void CrabSegment5::local_construct(ReceivedPacket* from, bool bNewMirrored, Vector where, float newScale,
                                   float newChainScale) {
    constructLink(from, bNewMirrored, where, newScale, newChainScale);
}

bool CrabSegment5::constructLink(ReceivedPacket* from, bool bNewMirrored, const Vector& where, float newScale,
                                 float newChainScale) {
    if (!acceptFinite(from, {where.x, where.y, where.z, newScale, newChainScale}, L"A crab segment's place or scale"))
        return false;
    Enemy::local_construct(from);
    // As the record carries them, so that the sender's own copy agrees.
    position = asHalfVector2(where);
    updateVisuals();
    setScale(asHalf(newScale));
    updateVisuals();
    chainScale = asHalf(newChainScale);
    bMirrored = bNewMirrored;
    // False also when there is no navigator, even though the link has been set up by then.
    return navigator.get() != nullptr;
}

void CrabSegment5::local_setAngle(ReceivedPacket* from, float angle, double delay, float newSpeed) {
    if (!acceptFinite(from, {angle, static_cast<float>(delay), newSpeed}, L"A crab segment's angle, delay or speed"))
        return;
    // The speed applies at once, while the angle waits for its delay; a new call replaces an angle
    // still waiting.
    jointAngle.speed = newSpeed;
    pendingAngle = wrapJointAngle(bMirrored ? -angle : angle);
    pendingAngleDelay = delay;
}

void CrabSegment5::tick(double time, double delta) {
    if (pendingAngleDelay >= 0.0) {
        pendingAngleDelay -= delta;
        // The speed set with the angle stays.
        if (pendingAngleDelay < 0.0) jointAngle.setTarget(pendingAngle);
    }
    jointAngle.tick(time, delta);
    rotation.z = jointAngle.value;
    // The qualified name calls this class's version even if a derived class overrides it.
    CrabSegment5::updateLook();
    Enemy::tick(time, delta);
}

void CrabSegment5::updateLook() {
    // The state carries the joint's turn; the next link hangs on this one.
    updateVisuals();
    // A missing or non-renderable sibling is skipped.
    if (auto* following = dynamic_cast<Renderable*>(static_cast<OqaBase*>(next))) following->setMatrix(Xform);
}

void CrabSegment5::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    // Copies: writing halves leaves the server's own values unrounded.
    double delay = pendingAngleDelay;
    float angle = pendingAngle;
    float chain = chainScale;
    packet.doHalfDouble(&delay);
    packet.doHalf(&angle);
    packet.doHalf(&chain);
    {
        // The server's own turn stays unrounded.
        const bool bKeep = packet.bWriterKeepsValues;
        packet.bWriterKeepsValues = true;
        jointAngle.serialize(packet);
        // The caller's setting is put back for whatever is serialized next.
        packet.bWriterKeepsValues = bKeep;
    }
    uint8_t bits = bMirrored ? 1 : 0;
    packet.doBit(&bits, 0);
    // A writer has nothing to take back, and a failed read leaves these four fields as they were.
    if (packet.bWriting || packet.hasError()) return;
    pendingAngleDelay = delay;
    pendingAngle = angle;
    chainScale = chain;
    bMirrored = (bits & 1) != 0;
}
