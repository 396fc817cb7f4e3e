/*
 * Keeps a hit circle in step with its owner and answers hit questions against circles, points,
 * beams and cones. updateWorldPosition turns the local offset and radius into worldPosition and
 * worldRadius; the tests read only those two and previousPosition, so their answers are as fresh
 * as the last update. Attaching, moving and reading state from a packet each report to CircleGrid.
 * Damage goes the other way, from the circle to its owner's takeDamage.
 */
#include "game/framework/CollisionCircle.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Skin.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/CircleGrid.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayField.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(CollisionCircle, 0x988F6700, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(CollisionCircle))

namespace {

float lengthSquared(const Vector& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// The engine's table arcsine where the application object exists.
float tableAsin(float x) {
    if (GLOBAL) return GLOBAL->fastAsin(x);
    // The fallback drops the sign and caps at 1. hitsBeam takes the cosine of the result, which is
    // the same for either sign: -0.6 and 0.6 both give 0.8.
    return std::asin(std::fmin(std::fabs(x), 1.0f));
}

}  // namespace

CollisionCircle* CollisionCircle::create(GameObject* owner, const Vector& offset, float radius,
                                         const std::function<void(CollisionCircle*)>& configure,
                                         const CreationSite& site) {
    // The circle is registered before the lambda sends the attach call. If the role refuses it,
    // the circle is deleted and NULL comes back, so callers must check the result.
    return createInOrder(
        new CollisionCircle(), &owner->collisionCircles,
        [&](CollisionCircle* circle) { CircleAttachRPC::send(circle, owner, offset, radius); }, configure, site);
}

// --- Remote calls ---------------------------------------------------------------

void CollisionCircle::local_attach(GameObject* owner, Vector offset_, float radius_) {
    pOwner.set(owner);
    offset = offset_;
    radius = radius_;
    // Set here because followOwner leaves the world radius alone when there is no owner. The
    // change is then reported outright, since updateWorldPosition reports only what differs from
    // the values it finds on entry.
    worldRadius = radius_;
    CircleGrid::noteChange();
    updateWorldPosition();
}

void CollisionCircle::local_broadcastDamage(ReceivedPacket* from, GameObject* attacker, int32_t amount,
                                            int32_t typeMask, bool bCapped, Vector position) {
    damageOwner(from, attacker, amount, typeMask, bCapped, position);
}

int CollisionCircle::damageOwner(ReceivedPacket* from, GameObject* attacker, int32_t amount, int32_t typeMask,
                                 bool bCapped, const Vector& position) {
    GameObject* owner = pOwner.get();
    if (!owner) return 0;
    return owner->takeDamage(from, attacker, amount, typeMask, bCapped, this, position);
}

// --- Position ---------------------------------------------------------------------

void CollisionCircle::updateWorldPosition() {
    // Taken before followOwner overwrites them. previousPosition counts too: a circle that goes
    // from x 0 to 5 and then rests still changes in the next frame, when previousPosition goes
    // from 0 to 5 and its swept path shrinks to a point.
    const Vector wasAt = worldPosition;
    const Vector wasFrom = previousPosition;
    const float wasRadius = worldRadius;
    followOwner();
    // A circle that moved sends the broad phases to build again.
    if (!(worldPosition == wasAt) || !(previousPosition == wasFrom) || !(worldRadius == wasRadius))
        CircleGrid::noteChange();
}

void CollisionCircle::followOwner() {
    // The first update of a frame keeps the previous frame's position.
    if (OQA->frameCount != lastUpdateFrame) {
        // Further updates in the same frame leave previousPosition alone, so sweeps keep their
        // starting point. This comes before the owner check so that a circle that lost its owner
        // stops sweeping its last move once the next frame's update has run.
        previousPosition = worldPosition;
        lastUpdateFrame = OQA->frameCount;
    }
    // Without an owner the circle stays where it is.
    GameObject* owner = pOwner.get();
    if (!owner) return;
    // Follow the owner.
    worldPosition = owner->local2world(offset);
    // Only the x scale counts, and its sign is dropped because a mirrored owner would otherwise
    // give a negative radius: scale -2 and radius 3 give 6.
    worldRadius = std::fabs(owner->scale.x) * radius;
    // On screen against the game's visible rectangle.
    if (const PlayField* field = GameObject::playField()) {
        // The rectangle is read as left, top, right, bottom with y growing upwards, so top is the
        // larger y. Without a play field bOnScreen keeps its last value.
        const float* visible = field->getVisibleRect();
        const float left = visible[0];
        const float top = visible[1];
        const float right = visible[2];
        const float bottom = visible[3];
        const Vector& c = worldPosition;
        const float r = worldRadius;
        if (left > c.x + r || c.x - r > right || c.y - r > top)
            bOnScreen = false;
        else
            bOnScreen = bottom <= c.y + r;
    }
}

// --- Tests --------------------------------------------------------------------------

bool CollisionCircle::overlaps(const CollisionCircle* other) const {
    // Touching is not overlapping: radii 3 and 2 with centres 5 apart give 25 > 25, which is
    // false.
    const float reach = worldRadius + other->worldRadius;
    return reach * reach > lengthSquared(worldPosition - other->worldPosition);
}

bool CollisionCircle::overlapsPoint(const Vector& p, float extra) const {
    const float reach = worldRadius + extra;
    return reach * reach > lengthSquared(p - worldPosition);
}

// Picks a count whose spacing stays below one diameter unless the cap applies, so neighbouring
// samples leave no gap on the path's centre line. A move of 10 (m2 100) with diameter 4 gives 10 /
// 4 + 1 = 3.5, cut to 3 samples about 3.33 apart.
int CollisionCircle::sweepSamples(float m2, float d) {
    // Large ratios (a tiny circle that jumped far) would overflow the int.
    const float n = std::sqrt(m2) / d + 1.0f;
    if (!(n < static_cast<float>(MAXSWEEPSAMPLES))) return MAXSWEEPSAMPLES;
    return static_cast<int>(n);
}

bool CollisionCircle::sweepHits(const Vector& p, float reach) const {
    const Vector& c = worldPosition;
    const float r = worldRadius;
    const float reach2 = reach * reach;
    // Outside the path's box grown by the reach (and the rounding of the
    // samples): no sample can hit. Not-a-number fails no comparison here.
    const Vector& from = previousPosition;
    // A box slightly too large only costs time, while one too small would lose hits, so the margin
    // grows with the coordinates, as float rounding does.
    const float grow = std::fabs(reach) + 1.0e-4f * (std::fabs(c.x) + std::fabs(c.y) + std::fabs(from.x) +
                                                       std::fabs(from.y) + std::fabs(p.x) + std::fabs(p.y) +
                                                       std::fabs(reach)) + 1.0e-3f;
    if (p.x < std::min(c.x, from.x) - grow || p.x > std::max(c.x, from.x) + grow ||
        p.y < std::min(c.y, from.y) - grow || p.y > std::max(c.y, from.y) + grow)
        return false;
    // The move and the diameter.
    const float m2 = lengthSquared(previousPosition - c);
    const float d = 2.0f * r;
    // Less than a diameter: the current position only.
    if (d * d > m2) return reach2 > lengthSquared(p - c);
    // A point circle never sweeps.
    if (r == 0.0f) return false;
    // The samples.
    const int n = sweepSamples(m2, d);
    if (n <= 0) return false;
    // From the current position back towards the previous one.
    const float step = 1.0f / static_cast<float>(n);
    float t = 0.0f;
    const Vector back = previousPosition - c;
    for (int i = 0; i < n; ++i) {
        const Vector s = c + back * t;
        if (reach2 > lengthSquared(p - s)) return true;
        t += step;
    }
    return false;
}

bool CollisionCircle::sweepHitsCircle(const CollisionCircle* other) const {
    return sweepHits(other->worldPosition, worldRadius + other->worldRadius);
}

bool CollisionCircle::sweepHitsPoint(const Vector& p, float extra) const { return sweepHits(p, worldRadius + extra); }

bool CollisionCircle::hitsBeam(const Vector& o, float a, float L, float w, bool bSweep, float* outDistance,
                               float* outAngle) const {
    const Vector& c = worldPosition;
    const float r = worldRadius;
    // Along the axis (z counts 0).
    const float dirX = std::cos(a);
    const float dirY = std::sin(a);
    const Vector D = c - o;
    // Splits the vector to the centre into a part along the beam and, further down, a signed part
    // across it. With o at the origin, a 0 and a centre at (50, 3), along is 50 and perp is 3.
    const float along = dirX * D.x + dirY * D.y;
    // Behind the origin or past the end.
    if (along < -r || along > L + r) return false;
    // The origin lies inside the circle.
    if (along < r && r * r > lengthSquared(D)) {
        if (outDistance) *outDistance = 0.0f;
        if (outAngle) *outAngle = std::atan2(D.y, D.x) + PI;
        return true;
    }
    // Behind the origin.
    if (along < 0.0f) return false;
    // Signed distance from the axis.
    const float normalX = std::cos(a + PI / 2.0f);
    const float normalY = std::sin(a + PI / 2.0f);
    const float perp = normalX * D.x + normalY * D.y;
    // Within the beam's width.
    if (w + r > std::fabs(perp)) {
        float distance = 0.0f;
        if (outDistance) {
            const float ratio = r == 0.0f ? 0.0f : perp / r;
            // Steps back from the centre's projection to where the axis enters the circle. With
            // along 50, perp 3 and r 5 the ratio is 0.6, the cosine 0.8 and the distance 50 - 4 =
            // 46.
            distance = along - std::cos(tableAsin(ratio)) * r;
            if (distance > L) return false;
            *outDistance = distance;
        }
        if (outAngle) *outAngle = std::atan2(o.y + dirY * distance - c.y, o.x + dirX * distance - c.x);
        return true;
    }
    // Crossed the axis since the previous frame.
    if (bSweep) {
        const Vector P = previousPosition - o;
        const float prevPerp = normalX * P.x + normalY * P.y;
        if (perp * prevPerp < 0.0f) {
            if (outDistance) {
                // Estimates where the crossing lies by weighting the two distances from o with the
                // distances from the axis. Lengths 10 and 20 with prevPerp -1 and perp 3 give 10 +
                // 10 * 1 / 4 = 12.5.
                const float prevLength = std::sqrt(lengthSquared(P));
                const float length = std::sqrt(lengthSquared(D));
                *outDistance =
                    prevLength + (length - prevLength) * std::fabs(prevPerp) / (std::fabs(perp) + std::fabs(prevPerp));
            }
            if (outAngle) *outAngle = a + PI;
            return true;
        }
    }
    // Missed.
    return false;
}

bool CollisionCircle::hitsCone(const Vector& o, float a, float b, bool bSweep) const {
    const Vector& c = worldPosition;
    const float r = worldRadius;
    // Behind the apex.
    const float dirX = std::cos(a);
    const float dirY = std::sin(a);
    const Vector D = c - o;
    const float along = dirX * D.x + dirY * D.y;
    if (along < 0.0f) return false;
    // Off the axis.
    const float normalX = std::cos(a + PI / 2.0f);
    const float normalY = std::sin(a + PI / 2.0f);
    // The radius widens the cone's reach across the axis. With b of 60 degrees the sine is 0.5; at
    // along 10 and perp 6 a radius of 2 hits (5 > 4) and one of 0.5 does not (5 against 5.5).
    const float perp = normalX * D.x + normalY * D.y;
    // Inside the aperture.
    if (std::sin(b * 0.5f) * along > std::fabs(perp) - r) return true;
    // Crossed the axis in front of the apex.
    if (bSweep) {
        const Vector P = previousPosition - o;
        const float prevAlong = dirX * P.x + dirY * P.y;
        // Both ends of the move must lie in front of the apex for a change of side to count.
        if (prevAlong < 0.0f) return false;
        const float prevPerp = normalX * P.x + normalY * P.y;
        return perp * prevPerp < 0.0f;
    }
    return false;
}

// --- Debug drawing and state ---------------------------------------------------------

void CollisionCircle::renderDebug() {
    // The skin.
    Skin* skin = static_cast<Skin*>(OQA->pResourceManager->find(L"debugCircle:0", true));
    // The colour; each later rule wins.
    GameObject* owner = pOwner.get();
    uint32_t colour = bPrimary ? 0xFF00FFFFu : 0xFF00FF40u;
    if (damageFactor == 0.0f) colour = (OQA->frameCount & 1) ? 0xFF00FFFFu : 0xFF0000FFu;
    if (!bEnabled) colour = 0xFF000080u;
    if (owner && owner->bIntangible) colour = 0xFF000000u;
    // A temporary renderable at the centre, scaled to the radius.
    Renderable marker;
    marker.pSkin = skin;
    marker.color = colour;
    const float halfWidth = skin->size.width * 0.5f;
    // Half the skin's width stands for the radius: a width of 64 and worldRadius 16 give scale
    // 0.5. A zero width gives scale 0 instead of a division by zero.
    const float s = halfWidth != 0.0f ? worldRadius / halfWidth : 0.0f;
    const Vector position(worldPosition.x, worldPosition.y, worldPosition.z);
    const Vector rotation(0.0f, 0.0f, 0.0f);
    const Vector scaled(s, s, 1.0f);
    marker.setTransform(nullptr, &position, &rotation, &scaled, nullptr);
    marker.render();
    marker.pSkin = nullptr;
    // The damage factor.
    if (damageFactor != 1.0f && GLOBAL && GLOBAL->fontTiny)
        GLOBAL->fontTiny->drawText(0xFFFFFFFFu, 4, formatString(L"%.2lf", static_cast<double>(damageFactor)),
                                   worldPosition);
}

void CollisionCircle::local_addChild(ReceivedPacket* from, OqaBase* object) {
    if (!object) return;
    if (ReceivedPacket::refuse(from, L"a collision circle holds no children")) return;
    OQA_FATAL(L"A collision circle holds no children.");
}

void CollisionCircle::netSerializeState(Packet& packet) {
    if (packet.bWriting) {
        OqaBase::netSerializeState(packet);
    } else {
        // OqaBase's child list, which must be empty.
        bool bHasChildren = false;
        // The reader takes this one flag itself instead of calling the base class, so it must stay
        // in step with what OqaBase writes for a circle without children.
        packet.doBool(&bHasChildren);
        if (bHasChildren) {
            packet.setError(L"A collision circle holds no children.");
            return;
        }
    }
    OqaBase* owner = pOwner.get();
    packet.doPointer2(&owner);
    // Checked before the cast to GameObject further down, since the peer chooses which object the
    // pointer names. The remaining fields are still read after the error, with the owner cleared.
    if (!packet.bWriting && owner && !owner->getRuntimeClass()->isDerivedFrom(&GameObject::classRecord)) {
        packet.setError(L"Pointer to an object of the wrong class.");
        owner = nullptr;
    }
    packet.doBool(&bEnabled);
    packet.doBool(&bPrimary);
    packet.doBool(&bPassive);
    packet.doHalfVector2(&offset.x);
    packet.doHalf(&radius);
    packet.doFloat(&damageFactor);
    packet.doHalfVector2(&worldPosition.x);
    if (!packet.bWriting) {
        pOwner.set(static_cast<GameObject*>(owner));
        previousPosition = worldPosition;
        CircleGrid::noteChange();
        // The radius in world units is not sent; the owner's scale gives it.
        GameObject* newOwner = pOwner.get();
        worldRadius = newOwner ? std::fabs(newOwner->scale.x) * radius : radius;
    }
}
