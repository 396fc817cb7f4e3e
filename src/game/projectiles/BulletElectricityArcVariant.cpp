/*
 * Turns the timed arc from a start angle to an end angle while it lives. The base arc is
 * constructed at the start angle and the sweep is then set up beside it; replication sends the
 * sweep after the base's state.
 */
#include "game/projectiles/BulletElectricityArcVariant.h"

#include "game/framework/FiniteValues.h"
#include "game/projectiles/BulletElectricityArcVariantRPCs.h"
#include "game/projectiles/TimedBeamSweep.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletElectricityArcVariant, hashClassName(L"BulletElectricityArcVariant"),
                           OQA_PARENT(BulletElectricityArc), OQA_LINK_FACTORY(BulletElectricityArcVariant))

BulletElectricityArcVariant::BulletElectricityArcVariant() = default;

void BulletElectricityArcVariant::construct(OqaBase* newAnchor, const Vector& where, float, float startAngle,
                                            float endAngle, double rate, double fraction) {
    BulletElectricityArcVariantConstructRPC::send(this, newAnchor, Vector(where.x, where.y, 0.0f), startAngle,
                                                  endAngle, rate, fraction);
}

void BulletElectricityArcVariant::local_construct(ReceivedPacket* from, OqaBase* newAnchor, Vector where,
                                                  float startAngle, float endAngle, double rate, double fraction) {
    // The base never sees the end angle, so both are checked here, before anything is set.
    if (!acceptFinite(from, {startAngle, endAngle}, L"An arc's sweep")) return;
    BulletElectricityArc::local_construct(from, newAnchor, where, startAngle, rate, fraction);
    // Uses lifeRate, which the base call has just set, so the sweep has to start after it.
    timedBeamStartSweep(sweep, startAngle, endAngle, lifeRate);
}

void BulletElectricityArcVariant::netSerializeState(Packet& packet) {
    BulletElectricityArc::netSerializeState(packet);
    timedBeamSerializeSweep(packet, sweep, L"An arc's sweep is not a finite number.");
}

void BulletElectricityArcVariant::tick(double time, double delta) {
    sweep.tick(time, delta);
    // The beam turns before the base tick, so the server's hit test uses this tick's angle and not
    // the last one.
    faceAngle(sweep.value);
    BulletElectricityArc::tick(time, delta);
}
