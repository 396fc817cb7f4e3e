/*
 * Gives the shared LaunchedFlight the razizor's skin and launch constants and leaves the motion to
 * it. The launch goes out through construct and reaches the flight in local_construct; tick then
 * drives that flight and netSerializeState carries its state.
 */
#include "game/projectiles/BulletLaunchRazizor.h"

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "game/projectiles/BulletLaunchRazizorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletLaunchRazizor, hashClassName(L"BulletLaunchRazizor"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletLaunchRazizor))

const LaunchedKind BulletLaunchRazizor::KIND = {L"razizorDies", 20.0f, 10, 3};

BulletLaunchRazizor::BulletLaunchRazizor() {
    if (OQA && OQA->pResourceManager) pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"razizorLaunch:0", true));
    updateVisuals();
}

void BulletLaunchRazizor::construct(const Vector& where, float, float angle, float newSpeed) {
    // The place is flattened to z 0 here, which is why the z argument has no name.
    BulletLaunchRazizorConstructRPC::send(this, Vector(where.x, where.y, 0.0f), angle, newSpeed);
}

void BulletLaunchRazizor::local_construct(ReceivedPacket* from, Vector where, float angle, float newSpeed) {
    flight.construct(from, this, KIND, where, angle, newSpeed);
}

void BulletLaunchRazizor::netSerializeState(Packet& packet) {
    // Base first, then the flight: both ends of the packet rely on this order.
    Bullet::netSerializeState(packet);
    flight.serialize(packet);
}

void BulletLaunchRazizor::tick(double, double delta) { flight.tick(this, KIND, delta); }
