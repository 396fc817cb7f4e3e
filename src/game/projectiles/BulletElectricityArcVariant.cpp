#include "game/projectiles/BulletElectricityArcVariant.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "game/framework/FiniteValues.h"
#include "game/projectiles/BulletElectricityArcVariantRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletElectricityArcVariant, hashClassName(L"BulletElectricityArcVariant"),
                           OQA_PARENT(BulletElectricityArc), OQA_LINK_FACTORY(BulletElectricityArcVariant))

BulletElectricityArcVariant::BulletElectricityArcVariant() = default;

void BulletElectricityArcVariant::construct(OqaBase* newAnchor, const Vector& where, float, float startAngle,
                                            float endAngle, double rate, double fraction) {
    BulletElectricityArcVariantConstructRPC::send(this, newAnchor, Vector(where.x, where.y, 0.0f), startAngle,
                                                  endAngle, rate, fraction);
}

void BulletElectricityArcVariant::local_construct(OqaBase* newAnchor, Vector where, float startAngle,
                                                  float endAngle, double rate, double fraction) {
    if (!acceptFinite({startAngle, endAngle}, L"An arc's sweep")) return;
    BulletElectricityArc::local_construct(newAnchor, where, startAngle, rate, fraction);
    sweep.speed = static_cast<float>(lifeRate);
    sweep.setValue(startAngle);
    sweep.setTarget(endAngle);
}

void BulletElectricityArcVariant::netSerializeState(Packet& packet) {
    BulletElectricityArc::netSerializeState(packet);
    InterpolatedValue read{6, true, true, 0.0f};
    InterpolatedValue& into = packet.bWriting ? sweep : read;
    into.serialize(packet);
    if (packet.bWriting || packet.hasError()) return;
    if (!std::isfinite(read.speed) || !std::isfinite(read.from) || !std::isfinite(read.to) ||
        !std::isfinite(read.progress)) {
        packet.setError(L"An arc's sweep is not a finite number.");
        return;
    }
    sweep.speed = read.speed;
    sweep.from = read.from;
    sweep.to = read.to;
    sweep.progress = read.progress;
}

void BulletElectricityArcVariant::tick(double time, double delta) {
    sweep.tick(time, delta);
    faceAngle(sweep.value);
    BulletElectricityArc::tick(time, delta);
}
