/*
 * Flies a missile by one number, the distance travelled along a Bezier path, from which nose,
 * tail, ribbon and hit test are all derived. local_construct must come before the knots, because
 * local_setPath turns and shifts each one by the stored heading and launch position. Each peer
 * then advances the distance in tick, and only the server tests for hits or removes the missile. A
 * hit goes out as two calls, stopAt with the path distance and the hit record with the circle and
 * point.
 */
#include "game/projectiles/BulletSwarm.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Quad.h"
#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"
#include "fx/ParticleThrow.h"
#include "game/effects/CurveRibbonSkin.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/EffectSkinSource.h"
#include "game/effects/FadingFlash.h"
#include "game/framework/CircleGrid.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayField.h"
#include "game/projectiles/BulletSwarmRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletSwarm, hashClassName(L"BulletSwarm"), OQA_PARENT(Bullet), OQA_LINK_FACTORY(BulletSwarm))

BulletSwarm::BulletSwarm() {
    // The missile has to outlive its hit so that the ribbon can still run into the hit point; tick
    // removes it afterwards.
    bDiesOnHit = false;
    damageTypeMask = DAMAGE_NEUTRON;
    bSkipVisibility = true;
    flare.bSkipVisibility = true;
    auto* skin = new CurveRibbonSkin(isHighDetail() ? 8 : 4);
    // The skin is handed the address of this missile's own path, so knots added later need no
    // second call, and the skin must not be used after the missile is gone.
    skin->setPath(&path);
    skin->widthScale = ribbonWidthScale;
    if (isHighDetail()) skin->endFade = 1.0f;
    pSkin = skin;
    bOwnsSkin = true;
}

void BulletSwarm::setSkins(const wchar_t* ribbonName, const wchar_t* flareName) {
    if (!OQA->pResourceManager) return;
    ribbon()->setSourceSkin(*findEffectQuad(ribbonName));
    flare.pSkin = findEffectSkin(flareName);
}

// The unchecked cast relies on the constructor having put a CurveRibbonSkin into pSkin; giving
// pSkin another kind of skin would break each caller.
CurveRibbonSkin* BulletSwarm::ribbon() const { return static_cast<CurveRibbonSkin*>(pSkin); }

float BulletSwarm::ribbonLength() const {
    const Quad* source = ribbon()->pSourceSkin;
    return source ? source->size.width : 0.0f;
}

Vector BulletSwarm::pathPoint(float distance, bool bExtendStart) const {
    // A bare missile from a peer may have no segment yet.
    // (Asked without counting the segments: a few times a frame per missile.)
    if (path.segments.isEmpty()) return launchPosition;
    return path.evaluate(distance, nullptr, bExtendStart, true);
}

// --- Remote calls -------------------------------------------------------------------

void BulletSwarm::construct(PlayerInfo* owner, const Vector& where, float, float angle, float newSpeed) {
    BulletSwarmConstructRPC::send(this, owner, Vector(where.x, where.y, 0.0f), angle, newSpeed);
}

void BulletSwarm::local_construct(PlayerInfo* owner, Vector where, float angle, float newSpeed) {
    setPlayerOwner(owner);
    // The owner alone decides the side: with one the enemy circles are tested, without one the
    // players' circles.
    bTargetsEnemies = owner != nullptr;
    launchPosition = where;
    heading = angle;
    headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    speed = newSpeed;
}

void BulletSwarm::setPath(const Vector& point, const Vector& control) {
    BulletSwarmSetPathRPC::send(this, point, control);
}

void BulletSwarm::local_setPath(ReceivedPacket* from, Vector point, Vector control) {
    // The knot is dropped only when the path is full and refuse returns true.
    if (path.getSegmentCount() >= BezierPath::maxPeerSegments && ReceivedPacket::refuse(from, L"too many swarm path knots"))
        return;
    // Point and control are both turned by the heading, but only the point is shifted: with a
    // heading of PI / 2 the point (100, 0) lands 100 units above the launch position in y.
    const Vector p = rotateZ(point, heading);
    path.addKnot(Vector(launchPosition.x + p.x, launchPosition.y + p.y, launchPosition.z + p.z),
                 rotateZ(control, heading));
}

void BulletSwarm::stopAt(float distance) { BulletSwarmStopAtRPC::send(this, distance); }

void BulletSwarm::local_stopAt(float distance) {
    stopDistance = distance;
    bStopped = true;
    flare.bHidden = true;
}

// --- Flight -------------------------------------------------------------------------

void BulletSwarm::tick(double, double delta) {
    const float w = ribbonLength();
    // Every peer flies.
    travelled = static_cast<float>(static_cast<double>(travelled) + static_cast<double>(speed) * delta);
    // Nose and tail are both capped at the stop. With a ribbon of 100 and a stop at 250, 300
    // travelled gives nose 250 and tail 200; at 350 both are 250 and the ribbon has run in. Just
    // after launch the tail waits at 0.
    const float head = std::min(stopDistance, travelled);
    const float tail = std::min(head, std::max(0.0f, travelled - w));
    const Vector headPos = pathPoint(head, true);
    const Vector tailPos = pathPoint(tail, true);
    clientOnly([&] {
        ribbon()->layAlongPath(travelled - w, travelled, 0.0f, head);
        if (bStopped) return;
        // Ten units behind the nose, flickering.
        flare.position = pathPoint(std::min(head, std::max(tail, travelled - 10.0f)), true);
        const float size = 0.75f + 0.25f * randomUnit();
        flare.scale = Vector(size, size, flare.scale.z);
        flare.updateVisuals();
    });
    // The ribbon is laid out from its tail point.
    position = tailPos;
    updateVisuals();
    serverOnly([&] {
        PlayField* field = playField();
        // Bounds count only past the last knot, because a curved path may leave the field and come
        // back.
        if (field && travelled > path.totalLength) {
            float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
            field->getPlayfieldBounds(&left, &top, &right, &bottom);
            // The right and bottom edges count as outside, the left and top as inside.
            if (tailPos.x < left || tailPos.x >= right || tailPos.y > top || tailPos.y <= bottom)
                bDestroyRequested = true;
        }
        // The ribbon's tail has passed the hit point.
        if (bStopped && travelled > stopDistance + w) bDestroyRequested = true;
        if (bStopped) return;
        // The chord reaches back hitLengthFraction of the ribbon from the nose: with 0.5, a ribbon
        // of 100 and 300 travelled it runs from 250 to 300.
        testChord(field, std::min(head, std::max(0.0f, travelled - hitLengthFraction * w)), head, headPos);
    });
}

void BulletSwarm::testChord(PlayField* field, float s, float head, const Vector& headPos) {
    NetRole* role = NetRole::getCurrent();
    if (!role || !role->isServer())
        oqaAssertFailed(L"Assertion failed.", "THEROLE->isServer()", __func__, __FILE__, __LINE__);
    if (!field) return;
    const Vector start = pathPoint(s, true);
    const float dx = headPos.x - start.x, dy = headPos.y - start.y, dz = headPos.z - start.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float angle = std::atan2(dy, dx);
    CircleGrid* grid = bTargetsEnemies ? field->getEnemyCircleGrid() : field->getPlayerCircleGrid();
    // Starts at NO_STOP; the value is read only after a circle has been found.
    float nearestDistance = NO_STOP;
    CollisionCircle* nearest = nearestBeamHit(grid, start, angle, length, 0.0f, &nearestDistance);
    if (!nearest) return;
    // Along the path in the chord's proportion; the hit on the path there.
    const float f = length != 0.0f ? nearestDistance / length : 0.0f;
    // The chord is straight but the path may bend, so the hit is carried over by proportion: a hit
    // 10 along a chord of 40, between distances 100 and 180, gives 100 + 80 * 0.25 = 120.
    const float stop = s + (head - s) * f;
    stopAt(stop);
    BulletSwarmCollideAtRPC::send(this, nearest, pathPoint(stop, false));
}

void BulletSwarm::render() {
    Bullet::render();
    if (isHighDetail() && flare.pSkin && !flare.bHidden) flare.render();
}

void BulletSwarm::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    path.netSerializeState(packet);
    // This order is the wire format, read and written by the same calls. The launch position's z
    // is not sent.
    packet.doBool(&bStopped);
    packet.doHalf(&stopDistance);
    packet.doHalf(&travelled);
    packet.doHalfVector2(&launchPosition.x);
    packet.doHalf(&speed);
    // The flare's hidden flag does not travel; a reader derives it from bStopped, so a peer that
    // receives a stopped missile shows no flare.
    if (!packet.bWriting) flare.bHidden = bStopped;
}

// --- Hit ----------------------------------------------------------------------------

void BulletSwarm::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    // The flash comes after the base handling and uses the reported point, not the missile's
    // position, which is the ribbon's tail.
    Bullet::local_onCollideAt(from, circle, at);
    clientOnly([&] {
        if (flare.pSkin) addEffect(new FadingFlash(flare.pSkin, 0xffffffffu, at.x, at.y, at.z, 1.0f, 4.0));
    });
}
