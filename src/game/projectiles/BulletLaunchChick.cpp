/*
 * Ties the chick skin and one set of launch constants to a LaunchedFlight, which does the actual
 * flying. construct sends the launch, local_construct starts the flight from it, and tick and
 * netSerializeState work on that same flight member.
 */
#include "game/projectiles/BulletLaunchChick.h"

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "game/projectiles/BulletLaunchChickRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletLaunchChick, hashClassName(L"BulletLaunchChick"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletLaunchChick))

const LaunchedKind BulletLaunchChick::KIND = {L"chickDies", 10.0f, 8, 6};

BulletLaunchChick::BulletLaunchChick() {
    if (OQA && OQA->pResourceManager) pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"chick:0", true));
    updateVisuals();
}

void BulletLaunchChick::construct(const Vector& where, float, float angle, float newSpeed) {
    BulletLaunchChickConstructRPC::send(this, Vector(where.x, where.y, 0.0f), angle, newSpeed);
}

void BulletLaunchChick::local_construct(ReceivedPacket* from, Vector where, float angle, float newSpeed) {
    flight.construct(from, this, KIND, where, angle, newSpeed);
}

void BulletLaunchChick::netSerializeState(Packet& packet) {
    // The base state goes first; writer and reader share this order, so swapping the calls changes
    // the packet layout.
    Bullet::netSerializeState(packet);
    flight.serialize(packet);
}

void BulletLaunchChick::tick(double, double delta) { flight.tick(this, KIND, delta); }
