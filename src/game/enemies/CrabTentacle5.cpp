/*
 * Builds an arm as a chain of links and bends it. Construction places the navigator, then creates
 * the links from the body outwards and adds them to the group in that order. The pose code relies
 * on this order: it walks the children backwards and sends each link its own angle, delay and
 * speed. Each tick the arm passes its transform to the first link before the group's tick.
 */
#include "game/enemies/CrabTentacle5.h"

#include "engine/core/rpc/RPC.h"
#include "game/enemies/CrabSegment5.h"
#include "game/enemies/CrabSegment5Metal.h"
#include "game/enemies/CrabSegment5RPCs.h"
#include "game/enemies/CrabTentacle5RPCs.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/HalfPrecision.h"
#include "game/navigation/Navigator.h"

OQA_IMPLEMENT_HASHED_CLASS(CrabTentacle5, 0x3e694e3du, OQA_PARENT(EnemyGroup), OQA_LINK_FACTORY(CrabTentacle5))

namespace {

// x is measured in the frame of the link before. Empty entries fill up the shorter arms and are
// not read, since the loop stops at armType.
struct CrabArmLink {
    float x, scale, chainScale;
};
// Per arm type 1 to 3: the links from the body outwards.
constexpr CrabArmLink CRAB_ARM_LINKS[3][3] = {
    {{0.0f, 0.75f, 1.0f}, {}, {}},
    {{0.0f, 1.0f, 1.0f}, {CrabTentacle5::LINK_STEP, 0.75f, 1.0f}, {}},
    {{0.0f, 1.0f, 1.0f}, {CrabTentacle5::LINK_STEP, 0.75f, 1.0f}, {CrabTentacle5::LINK_STEP, 0.75f, 0.75f}},
};

}  // namespace

void CrabTentacle5::local_construct(ReceivedPacket* from, int32_t armType, Vector where, float angle) {
    constructArm(from, armType, where, angle);
}

// Returns true for an arm type outside 1 to 3 as well, with the arm placed but without links.
// False means refused values, no navigator or a link that could not be created.
bool CrabTentacle5::constructArm(ReceivedPacket* from, int32_t armType, const Vector& where, float angle) {
    if (!acceptFinite(from, {where.x, where.y, where.z, angle}, L"A crab arm's place or angle")) return false;
    Enemy::local_construct(from);
    Navigator* nav = navigator.get();
    if (!nav) return false;
    // As the record carries them, so that the sender's own copy agrees.
    nav->local_jumpTo(nullptr, asHalfVector2(where), asHalf(angle));
    if (armType < 1 || armType > 3) return true;
    // Judged from the rounded place, the one the record carries, so that all peers pick the same
    // side.
    const bool bMirror = isMirroredAt(asHalfVector2(where));
    for (int i = 0; i < armType; ++i) {
        const CrabArmLink& l = CRAB_ARM_LINKS[armType - 1][i];
        CrabSegment5Metal* link = createInOrder(new CrabSegment5Metal(), nullptr, [&](CrabSegment5Metal* s) {
            CrabSegment5MetalConstructRPC::send(s, Vector(l.x, 0.0f, 0.0f), l.scale, l.chainScale, bMirror);
        });
        if (!link) return false;
        EnemyGroupAddMemberRPC::send(this, link);
    }
    return true;
}

void CrabTentacle5::local_setPose(ReceivedPacket* from, float a1, float a2, float a3, float a4, float speed) {
    if (!acceptFinite(from, {a1, a2, a3, a4, speed}, L"A crab arm's pose")) return;
    if (!acceptCondition(from, speed > 0.0f, L"A crab arm's pose speed is not above 0.")) return;
    // As the record carries them, so that the sender's own copy agrees;
    // every peer then orders its links the same turns.
    a1 = asHalf(a1);
    a2 = asHalf(a2);
    a3 = asHalf(a3);
    a4 = asHalf(a4);
    speed = asHalf(speed);
    // Counts down along the backward walk, so the link next to the body ends at 1 and takes a1.
    unsigned n = getChildCount();
    double duration = 1.0 / speed;
    double delay = 0.0;
    bool bOutermost = true;
    for (BasicLink* link = lastChild; link; link = link->prev) {
        if (!isLive(link)) continue;
        auto* segment = dynamic_cast<CrabSegment5*>(static_cast<OqaBase*>(link));
        if (!segment) continue;
        const float angle = n == 1 ? a1 : n == 2 ? a2 : n == 3 ? a3 : a4;
        // The outermost turns at the pose's own speed.
        CrabSegment5SetAngleRPC::send(segment, angle, delay, bOutermost ? speed : static_cast<float>(1.0 / duration));
        bOutermost = false;
        --n;
        // The delay grows by the outer link's duration, so this must come before the duration
        // shrinks. At speed 2 with three links the delays are 0, 0.0625 and about 0.109 s, the
        // durations 0.5, 0.375 and about 0.281 s: inner links start later but finish sooner.
        delay += INNER_DELAY_SHARE * duration;
        duration *= INNER_DURATION_SHARE;
    }
}

void CrabTentacle5::tick(double time, double delta) {
    CrabTentacle5::updateLook();
    EnemyGroup::tick(time, delta);
}

void CrabTentacle5::updateLook() {
    // An arm without links is left alone, as the cast of a null child gives null.
    if (auto* first = dynamic_cast<Renderable*>(static_cast<OqaBase*>(firstChild))) first->setMatrix(Xform);
}
