#include "game/projectiles/BulletTaperVariant.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "game/framework/FiniteValues.h"
#include "game/projectiles/BulletTaperVariantRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletTaperVariant, hashClassName(L"BulletTaperVariant"), OQA_PARENT(BulletTaper),
                           OQA_LINK_FACTORY(BulletTaperVariant))

BulletTaperVariant::BulletTaperVariant() = default;

void BulletTaperVariant::construct(OqaBase* newAnchor, const Vector& where, float, float startAngle, float endAngle,
                                   float newAperture, double rate, double fraction) {
    BulletTaperVariantConstructRPC::send(this, newAnchor, Vector(where.x, where.y, 0.0f), startAngle, endAngle,
                                         newAperture, rate, fraction);
}

void BulletTaperVariant::local_construct(OqaBase* newAnchor, Vector where, float startAngle, float endAngle,
                                         float newAperture, double rate, double fraction) {
    if (!acceptFinite({startAngle, endAngle}, L"A tapered beam's sweep")) return;
    BulletTaper::local_construct(newAnchor, where, startAngle, newAperture, rate, fraction);
    sweep.speed = static_cast<float>(lifeRate);
    sweep.setValue(startAngle);
    sweep.setTarget(endAngle);
}

void BulletTaperVariant::netSerializeState(Packet& packet) {
    BulletTaper::netSerializeState(packet);
    InterpolatedValue read{6, true, true, 0.0f};
    InterpolatedValue& into = packet.bWriting ? sweep : read;
    into.serialize(packet);
    if (packet.bWriting || packet.hasError()) return;
    if (!std::isfinite(read.speed) || !std::isfinite(read.from) || !std::isfinite(read.to) ||
        !std::isfinite(read.progress)) {
        packet.setError(L"A tapered beam's sweep is not a finite number.");
        return;
    }
    sweep.speed = read.speed;
    sweep.from = read.from;
    sweep.to = read.to;
    sweep.progress = read.progress;
}

void BulletTaperVariant::tick(double time, double delta) {
    sweep.tick(time, delta);
    faceAngle(sweep.value);
    BulletTaper::tick(time, delta);
}
