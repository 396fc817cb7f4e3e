/*
 * Moves a long streak by its head and keeps its history as path lengths: travelled is how far the
 * head has flown, stopDistance where it met a target. Each server tick tests a beam trailing the
 * head; a hit is announced through stopAt and then dealt with by collideAt, after which the shot
 * only waits for its tail to arrive. Clients cut the drawn streak from the same two lengths. A
 * kind has to name its picture with setStreakSource, because the picture's width sets the length
 * used for testing, removal and drawing.
 */
#include "game/projectiles/BulletFast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/net/NetRole.h"
#include "fx/ClippedQuad.h"
#include "fx/FlareEffect.h"
#include "game/effects/FadingFlash.h"
#include "game/framework/CircleGrid.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayField.h"
#include "game/projectiles/BulletFastRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletFast, hashClassName(L"BulletFast"), OQA_PARENT(Bullet), OQA_LINK_FACTORY(BulletFast))

BulletFast::BulletFast() {
    streak = new ClippedQuad();
    pSkin = streak;
    // streak and pSkin are one object, owned through this flag; the destructor here deletes
    // nothing itself.
    bOwnsSkin = true;
    bDiesOnHit = false;
}

void BulletFast::setStreakSource(const wchar_t* skinName) {
    if (!OQA->pResourceManager) return;
    streak->setSource(static_cast<Quad*>(OQA->pResourceManager->find(skinName, true)));
}

float BulletFast::sourceWidth() const { return streak->pSource ? streak->pSource->size.width : 0.0f; }

bool BulletFast::hasStreak() const { return streak->pSource != nullptr; }

// --- Remote calls -------------------------------------------------------------------

void BulletFast::construct(PlayerInfo* owner, const Vector& where, float, float angle, float newSpeed) {
    BulletFastConstructRPC::send(this, owner, Vector(where.x, where.y, 0.0f), angle, newSpeed);
}

void BulletFast::local_construct(PlayerInfo* owner, Vector where, float angle, float newSpeed) {
    setPlayerOwner(owner);
    bTargetsEnemies = owner != nullptr;
    heading = angle;
    headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    position = Vector(where.x, where.y, 0.0f);
    updateVisuals();
    speed = newSpeed;
    // tick moves position by velocity but counts travelled by speed, so the two must describe the
    // same motion or the hit point and the clipping drift away from the head.
    velocity = Vector(headingDir.x * newSpeed, headingDir.y * newSpeed, headingDir.z * newSpeed);
    rotation.z = angle;
    updateVisuals();
    // heightFactor changes only the thickness: lengthScale 2 with heightFactor 0.5 gives x 2 and y
    // 1.
    scale = Vector(lengthScale, lengthScale * heightFactor, lengthScale);
    updateVisuals();
}

void BulletFast::stopAt(float distance) { BulletFastStopAtRPC::send(this, distance); }

void BulletFast::local_stopAt(float distance) {
    bStopped = true;
    stopDistance = distance;
}

// --- Flight -------------------------------------------------------------------------

void BulletFast::tick(double, double delta) {
    const float w = sourceWidth();
    // Every peer flies.
    travelled = static_cast<float>(static_cast<double>(travelled) + static_cast<double>(speed) * delta);
    const float dt = static_cast<float>(delta);
    position = Vector(position.x + velocity.x * dt, position.y + velocity.y * dt, position.z + velocity.z * dt);
    updateVisuals();
    // A stopped shot stays until its tail is in: with lengthScale 2, a source 100 wide and
    // stopDistance 500, it goes once travelled exceeds 700.
    serverOnly([&] {
        // Out of view: gone after this tick, whose hit still counts.
        if (!isVisible()) bDestroyRequested = true;
        // The tail has passed the hit point.
        if (bStopped && travelled > lengthScale * w + stopDistance) bDestroyRequested = true;
        // Testing ends here after a hit, so the streak running on does not hurt a second target.
        if (bStopped) return;
        Vector start;
        float length = 0.0f;
        float distance = 0.0f;
        CollisionCircle* hit = findNearestHit(&start, &length, &distance);
        if (!hit) return;
        // distance counts from the beam's start, which lies length behind the head. With 600
        // travelled, a beam of 160 and a hit 100 along it, the stop is at 600 - 160 + 100 = 540.
        stopAt(travelled - length + distance);
        collideAt(hit, Vector(start.x + headingDir.x * distance, start.y + headingDir.y * distance,
                              start.z + headingDir.z * distance));
    });
    clientOnly([&] { clipStreak(); });
}

// The outputs are written only when there is a play field, and then even without a hit, so the
// caller must go by the returned circle.
CollisionCircle* BulletFast::findNearestHit(Vector* outStart, float* outLength, float* outDistance) {
    NetRole* role = NetRole::getCurrent();
    if (!role || !role->isServer())
        oqaAssertFailed(L"Assertion failed.", "THEROLE->isServer()", __func__, __FILE__, __LINE__);
    PlayField* field = playField();
    if (!field) return nullptr;
    // Nothing behind the muzzle is tested.
    const float length = std::min(hitLengthFraction * lengthScale * sourceWidth(), travelled);
    // The beam runs from here forward to the head. With the fraction 0.8, lengthScale 1 and a
    // source 200 wide it is 160 long, but only 50 when just 50 has been flown.
    const Vector start(position.x - headingDir.x * length, position.y - headingDir.y * length,
                       position.z - headingDir.z * length);
    const float halfWidth = lengthScale * width * 0.5f;
    CircleGrid* grid = bTargetsEnemies ? field->getEnemyCircleGrid() : field->getPlayerCircleGrid();
    float nearestDistance = NO_STOP;
    CollisionCircle* nearest = nearestBeamHit(grid, start, heading, length, halfWidth, &nearestDistance);
    *outStart = start;
    *outLength = length;
    *outDistance = nearestDistance;
    return nearest;
}

// Cuts are in source picture units, hence the divisions by lengthScale. With lengthScale 2 and a
// width of 100, 60 flown leaves a tail cut of 100 - 30 = 70; at 540 flown after a stop at 500 the
// head cut is 20. The tail cut turns negative once the whole streak has left the muzzle. It must
// run after the move, as it reads travelled.
void BulletFast::clipStreak() {
    const float w = sourceWidth();
    const float tailCut = bClipAtMuzzle ? w - travelled / lengthScale : 0.0f;
    const float headCut = bClipAtTarget ? (travelled - stopDistance) / lengthScale : 0.0f;
    streak->clipHorizontal(tailCut, headCut);
}

void BulletFast::render() {
    // pSkin is set even when it has no picture, so the test is on the source; OqaBase's render
    // then bypasses Bullet's.
    if (!hasStreak()) {
        OqaBase::render();
        return;
    }
    Bullet::render();
}

void BulletFast::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    packet.doHalfVector2(&velocity.x);
    packet.doHalf(&stopDistance);
    packet.doHalf(&travelled);
    packet.doHalf(&speed);
    packet.doBool(&bStopped);
    // z is not in the packet; the heading is flat, so it is 0 on the sender too.
    if (!packet.bWriting) velocity.z = 0.0f;
}

// --- Impact effects ------------------------------------------------------------------

void BulletFast::showFlash(const wchar_t* skinName, uint32_t colour, const Vector& at, float flashScale, double rate) {
    addEffect(new FadingFlash(findSkin(skinName), colour, at.x, at.y, at.z, flashScale, rate));
}

void BulletFast::showFlare(uint32_t colour, const Vector& at, float size, double rate) {
    addEffect(new FlareEffect(colour, 0, at.x, at.y, at.z, size, rate));
}

float BulletFast::awayFromCircle(const CollisionCircle* circle, const Vector& at) {
    const Vector& c = circle->worldPosition;
    // In radians: a point straight along positive y from the centre gives about 1.57.
    return std::atan2(at.y - c.y, at.x - c.x);
}
