/*
 * Throws a knife along a straight line and tests its whole blade, not just its centre, against
 * player-side circles. construct sends the launch, local_construct applies it, and tick flies the
 * knife on every peer while the server judges hits and removal.
 */
#include "game/projectiles/BulletRamboKnife.h"

#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/projectiles/BulletRamboKnifeRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/projectiles/StraightFlight.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletRamboKnife, hashClassName(L"BulletRamboKnife"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletRamboKnife))

BulletRamboKnife::BulletRamboKnife() {
    if (OQA && OQA->pResourceManager)
        pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"specialForcesLimbs:4", true));
    updateVisuals();
}

void BulletRamboKnife::construct(const Vector& where, float, float angle, float newSpeed) {
    BulletRamboKnifeConstructRPC::send(this, Vector(where.x, where.y, 0.0f), angle, newSpeed);
}

void BulletRamboKnife::local_construct(ReceivedPacket* from, Vector where, float angle, float newSpeed) {
    // Checked before anything is set, so a rejected launch leaves the knife unchanged.
    if (!acceptFinite(from, {where.x, where.y, where.z, angle, newSpeed}, L"A knife's position, angle or speed"))
        return;
    setPlayerOwner(nullptr);
    position = where;
    updateVisuals();
    // Turns the knife along its path; the blade test in tick needs turn and heading to agree.
    faceHeading(this, angle);
    speed = newSpeed;
}

void BulletRamboKnife::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    serializeStraightSpeed(packet, speed, L"A knife's speed is not a finite number.");
}

void BulletRamboKnife::tick(double, double delta) {
    flyStraight(this, speed, delta);
    serverOnly([&] {
        // The blade: the skin's width along the flight, centred on the knife.
        const float length = pSkin ? pSkin->size.width : 0.0f;
        // A skin 40 wide puts the tail 20 units behind the centre, and the segment then runs 40
        // forward along the heading. Without a skin the length is 0 and the segment shrinks to the
        // centre.
        const Vector tail = local2world(Vector(-0.5f * length, 0.0f, 0.0f));
        // Tested before the view check, so a knife can still hit in the frame it leaves.
        if (CollisionCircle* hit = firstPlayerCircleOnSegment(playField(), tail, heading, length)) collide(hit);
        if (!isVisible()) bDestroyRequested = true;
    });
}
