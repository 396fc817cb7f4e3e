/*
 * Turns a tapered beam by driving its angle from an interpolated sweep. local_construct sets up
 * the base beam and then starts the sweep, which tick follows.
 */
#include "game/projectiles/BulletTaperVariant.h"

#include "game/framework/FiniteValues.h"
#include "game/projectiles/BulletTaperVariantRPCs.h"
#include "game/projectiles/TimedBeamSweep.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletTaperVariant, hashClassName(L"BulletTaperVariant"), OQA_PARENT(BulletTaper),
                           OQA_LINK_FACTORY(BulletTaperVariant))

BulletTaperVariant::BulletTaperVariant() = default;

void BulletTaperVariant::construct(OqaBase* newAnchor, const Vector& where, float, float startAngle, float endAngle,
                                   float newAperture, double rate, double fraction) {
    BulletTaperVariantConstructRPC::send(this, newAnchor, Vector(where.x, where.y, 0.0f), startAngle, endAngle,
                                         newAperture, rate, fraction);
}

void BulletTaperVariant::local_construct(ReceivedPacket* from, OqaBase* newAnchor, Vector where, float startAngle,
                                         float endAngle, float newAperture, double rate, double fraction) {
    // Both angles are checked before the base beam changes, so a refused call leaves this object
    // as it was.
    if (!acceptFinite(from, {startAngle, endAngle}, L"A tapered beam's sweep")) return;
    BulletTaper::local_construct(from, newAnchor, where, startAngle, newAperture, rate, fraction);
    // Passes the member lifeRate, not the rate argument, so the sweep runs on what the base
    // construct left there.
    timedBeamStartSweep(sweep, startAngle, endAngle, lifeRate);
}

void BulletTaperVariant::netSerializeState(Packet& packet) {
    BulletTaper::netSerializeState(packet);
    timedBeamSerializeSweep(packet, sweep, L"A tapered beam's sweep is not a finite number.");
}

void BulletTaperVariant::tick(double time, double delta) {
    // The sweep moves first, so the base tick works with this tick's angle and not the last one's.
    sweep.tick(time, delta);
    faceAngle(sweep.value);
    BulletTaper::tick(time, delta);
}
