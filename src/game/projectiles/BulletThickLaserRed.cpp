/*
 * Sets up a BulletFast streak with its own picture, width and length, and adds a flash to the
 * inherited hit.
 */
#include "game/projectiles/BulletThickLaserRed.h"

#include "engine/core/rpc/RPC.h"
#include "game/projectiles/BulletThickLaserRedRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletThickLaserRed, hashClassName(L"BulletThickLaserRed"), OQA_PARENT(BulletFast),
                           OQA_LINK_FACTORY(BulletThickLaserRed))

BulletThickLaserRed::BulletThickLaserRed() {
    setStreakSource(L"thickLaserRed:0");
    width = 32.0f;
    lengthScale = 3.0f;
}

void BulletThickLaserRed::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    BulletFast::local_onCollideAt(from, circle, at);
    // lengthScale is 3 here, so the flash is asked for at 3 * 3 = 9.
    clientOnly([&] { showFlash(L"flareMy:1", 0xffffffffu, at, 3.0f * lengthScale, 0.75); });
}
