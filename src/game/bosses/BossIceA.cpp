/*
 * Gives the ice figure its fight: an opening ring of lightning, then a rotation of three attacks
 * with a wander after each one. Every attack state schedules the return to wandering, and the
 * server's tick picks the next attack once the wander's commands have run out. The server alone
 * sends the attack call, and local_attack then builds the strikes, rocks or chicks on each
 * receiver. Those handlers draw from the shared generator, so the number and order of draws must
 * stay the same on every peer.
 */
#include "game/bosses/BossIceA.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRandom.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/bosses/BossIceRPCs.h"
#include "game/bosses/BossMoves.h"
#include "game/enemies/ChickFrozen.h"
#include "game/enemies/ChickFrozenRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/IceRockMinion.h"
#include "game/enemies/Thunder.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BossIceA, 0x5e053609u, OQA_PARENT(BossIce), OQA_LINK_FACTORY(BossIceA))

namespace {
// The home point's height in logical screen heights.
constexpr float ICE_SCREEN_H = 480.0f;
// 0.05 * 480 puts the home point 24 units above the centre. The ring's strikes end there too.
constexpr float ICE_HOME_HEIGHT = 0.05f;
constexpr double ICE_RING_TIME = 3.0;
constexpr double ICE_ATTACK_TIME = 5.0;
// The wander: slow, to the left half's box, a long tangent.
constexpr float ICE_WANDER_SPEED = 50.0f;
constexpr float ICE_WANDER_X1 = -0.5f;
constexpr float ICE_WANDER_Y1 = 0.2f;
constexpr float ICE_WANDER_X2 = 0.0f;
constexpr float ICE_WANDER_Y2 = 0.0f;
constexpr float ICE_WANDER_TANGENT = 200.0f;
// The ring: eight strikes over 5pi/4 from the point H/8 up.
constexpr float ICE_RING_SPREAD = 5.0f * PI / 4.0f;
constexpr float ICE_RING_START_PULL = 200.0f;
constexpr float ICE_RING_END_PULL = 100.0f;
// The curtain drops from 1.15 half heights up.
constexpr float ICE_CURTAIN_TOP = 1.15f;
constexpr float ICE_CURTAIN_PULL = -200.0f;
// The rocks come from beyond the left edge.
constexpr int32_t ICE_ROCK_SIZE = 2;
constexpr float ICE_ROCK_SIDE = -0.6f;
constexpr float ICE_ROCK_SPEED = 200.0f;
constexpr float ICE_ROCK_SPEED_SPREAD = 100.0f;
// Headings run from 0 up to 78.75 degrees, so each rock flies rightwards and level or upwards.
constexpr float ICE_ROCK_HEADING_SPREAD = 7.0f * PI / 16.0f;
// The chicks cross in 4 to 10 s.
constexpr float ICE_CHICK_RATE = 0.1f;
constexpr float ICE_CHICK_RATE_SPREAD = 0.15f;
constexpr float ICE_CHICK_SIDE = 0.55f;
constexpr float ICE_CHICK_PULL = 400.0f;
constexpr int32_t ICE_CHICK_EASING = 2;

// The group hangs under the boss, while its members are created without a parent and handed over
// by GroupDelayAddMemberRPC. Callers test the result, so a failed creation means an attack with no
// members.
GroupDelay* iceGroup(BossIceA* boss, double separation) {
    return createInOrder<GroupDelay>(new GroupDelay(), boss, [&](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, 0.0, separation, separation, 1, false);
    });
}
}  // namespace

BossIceA::BossIceA() : homePosition(0.0f, ICE_HOME_HEIGHT * ICE_SCREEN_H, 0.0f) {}

void BossIceA::construct() { BossIceAConstructRPC::send(this); }

void BossIceA::local_construct(ReceivedPacket* from) {
    // Comes first because the jump below needs the navigator and the state queued here belongs to
    // a boss that is already set up.
    BossIce::local_construct(from);
    if (Navigator* nav = navigator.get()) NavigatorJumpToRPC::send(nav, homePosition, HALF_PI, nullptr);
    // The only way into the ring: the rotation in tick does not contain it.
    gotoState(STATE_RING, FIRST_ATTACK_DELAY);
    // From the shared generator: every peer makes the same satellite.
    const Vector edge(bossField().left, 0.0f, 0.0f);
    createInOrder(Satellite::createByType(randomSatelliteType(true)), bossLayer(LAYER_SATELLITES),
                  [&](Satellite* s) { SatelliteConstructRPC::send(s, edge); });
}

// --- The cycle -----------------------------------------------------------------------

void BossIceA::tick(double time, double delta) {
    BossIce::tick(time, delta);
    serverOnly([&] {
        // Wandering has no timer. It ends when the boss's command queue is empty, so the length of
        // the path sets the pause between attacks.
        if (state != STATE_WANDER || bDestroyRequested || !bossQueueEmpty(this)) return;
        static constexpr int32_t NEXT[3] = {STATE_CHICKS, STATE_ROCKS, STATE_CURTAIN};
        // A counter outside 0 to 2 restarts the rotation. Counter 0 picks the chicks and leaves 1,
        // 1 picks the rocks and leaves 2, and 2 picks the curtain and leaves 0.
        const int32_t k = attackCounter >= 0 && attackCounter < 3 ? attackCounter : 0;
        attackCounter = (k + 1) % 3;
        gotoState(NEXT[k], 0.0);
    });
}

void BossIceA::local_onStateChange(ReceivedPacket*) {
    // State changes are handled on every peer, but the attack call already reaches all of them;
    // sending it from the server alone keeps one state from causing several attacks.
    auto serverAttack = [&](int32_t kind) { serverOnly([&] { attack(kind, position); }); };
    switch (state) {
        case STATE_WANDER:
            appendBossWanderIn(this, ICE_WANDER_SPEED, ICE_WANDER_X1, ICE_WANDER_Y1, ICE_WANDER_X2, ICE_WANDER_Y2,
                               ICE_WANDER_TANGENT);
            break;
        case STATE_RING:
            // The return is scheduled on entry, so a state lasts its fixed time whatever becomes
            // of the things it launched: 3 s here, 5 s for the other attacks.
            scheduleState(STATE_WANDER, ICE_RING_TIME);
            serverAttack(ATTACK_RING);
            break;
        case STATE_CURTAIN:
            scheduleState(STATE_WANDER, ICE_ATTACK_TIME);
            serverAttack(ATTACK_CURTAIN);
            break;
        case STATE_ROCKS:
            scheduleState(STATE_WANDER, ICE_ATTACK_TIME);
            serverAttack(ATTACK_ROCKS);
            break;
        case STATE_CHICKS:
            scheduleState(STATE_WANDER, ICE_ATTACK_TIME);
            serverAttack(ATTACK_CHICKS);
            break;
        default: break;
    }
}

// --- Attacks -------------------------------------------------------------------------

void BossIceA::attack(int32_t kind, const Vector& where) { BossIceAAttackRPC::send(this, where, kind); }

void BossIceA::local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) {
    // Refused before any random draw is made. A kind outside the four cases does nothing.
    if (!acceptFinite(from, where, L"An attack position")) return;
    switch (kind) {
        case ATTACK_RING: lightningRing(from); break;
        case ATTACK_CURTAIN: lightningCurtain(from); break;
        case ATTACK_ROCKS: iceRocks(from); break;
        case ATTACK_CHICKS: frozenChicks(from); break;
        default: break;
    }
}

void BossIceA::lightningRing(ReceivedPacket* from) {
    NetRandom& random = enemySharedRandom(from);
    const BossField field = bossField();
    // With y up, the margin is added to the top and taken from the bottom; the strikes therefore
    // start outside the visible field.
    const RectF grown{field.left - RING_MARGIN, field.top + RING_MARGIN, field.right + RING_MARGIN,
                      field.bottom - RING_MARGIN};
    const Vector centre(0.0f, field.height() / 8.0f, 0.0f);
    for (int i = 0; i < RING_STRIKES; ++i) {
        // Runs from -22.5 degrees at i = 0 to 202.5 at i = 7 in steps of about 32.1, which leaves
        // a gap of 135 degrees at the bottom where no strike begins.
        const float theta = static_cast<float>(i) * ICE_RING_SPREAD / 7.0f - PI / 8.0f;
        const Vector start = Global::rayToRectEdge(grown, centre, theta);
        // theta + pi points back inwards; the draw turns that by -45 to just under 45 degrees, so
        // the strikes leave the edge on varied curves. The end pull below uses the inward
        // direction unturned.
        const float phi = theta + PI + random.getF(HALF_PI) - QUARTER_PI;
        const Vector startPull(ICE_RING_START_PULL * std::cos(phi), ICE_RING_START_PULL * std::sin(phi), 0.0f);
        const Vector endPull(ICE_RING_END_PULL * std::cos(theta + PI), ICE_RING_END_PULL * std::sin(theta + PI), 0.0f);
        // Parented to the boss and put in no delay group, unlike the members of the other three
        // attacks.
        createInOrder<Thunder>(new Thunder(), this,
                               [&](Thunder* t) { t->setPath(start, startPull, homePosition, endPull); });
    }
}

void BossIceA::lightningCurtain(ReceivedPacket* from) {
    NetRandom& random = enemySharedRandom(from);
    const BossField field = bossField();
    const float W = field.width();
    const float H = field.height();
    GroupDelay* group = iceGroup(this, CURTAIN_SEPARATION);
    const Vector pull(0.0f, ICE_CURTAIN_PULL, 0.0f);
    for (int i = 0; group && i < CURTAIN_STRIKES; ++i) {
        // Columns go from -0.4 W to 0.4 W in steps of 0.16 W: on a field 640 wide, -256, -153.6
        // and so on to 256 at i = 5.
        const float x = -0.4f * W + 0.8f * W * static_cast<float>(i) / 5.0f;
        // Each end shifts by up to 0.1 W either way. The two shifts are drawn separately, so
        // strikes slant, and as 0.2 W is wider than the column step, neighbours can overlap or
        // cross. On a field 480 high they fall from 276 to -240.
        const Vector start(x + random.getF(0.2f * W) - 0.1f * W, ICE_CURTAIN_TOP * H / 2.0f, 0.0f);
        const Vector end(x + random.getF(0.2f * W) - 0.1f * W, -H / 2.0f, 0.0f);
        Thunder* strike =
            createInOrder<Thunder>(new Thunder(), nullptr, [&](Thunder* t) { t->setPath(start, pull, end, pull); });
        // Only a strike that was really created joins the group.
        if (strike) GroupDelayAddMemberRPC::send(group, strike);
    }
}

void BossIceA::iceRocks(ReceivedPacket* from) {
    NetRandom& random = enemySharedRandom(from);
    const BossField field = bossField();
    GroupDelay* group = iceGroup(this, ROCK_SEPARATION);
    for (int i = 0; group && i < ROCKS; ++i) {
        // On a 640 by 480 field this is x = -384, 64 units outside the left edge, at a height from
        // 0 to 120.
        const Vector at(ICE_ROCK_SIDE * field.width(), random.getF(field.height() / 4.0f), 0.0f);
        // Each draw has its own statement, which fixes their order. As arguments of one call they
        // could be evaluated in a different order by another compiler, and peers would then
        // disagree.
        const float speed = ICE_ROCK_SPEED + random.getF(ICE_ROCK_SPEED_SPREAD);
        const float heading = random.getF(ICE_ROCK_HEADING_SPREAD);
        IceRockMinion* rock = createInOrder<IceRockMinion>(
            new IceRockMinion(), nullptr, [&](IceRockMinion* r) { r->construct(ICE_ROCK_SIZE, at, speed, heading); });
        if (rock) GroupDelayAddMemberRPC::send(group, rock);
    }
}

void BossIceA::frozenChicks(ReceivedPacket* from) {
    NetRandom& random = enemySharedRandom(from);
    const BossField field = bossField();
    const float W = field.width();
    const float H = field.height();
    GroupDelay* group = iceGroup(this, CHICK_SEPARATION);
    const Vector pull(ICE_CHICK_PULL, 0.0f, 0.0f);
    for (int i = 0; group && i < CHICKS; ++i) {
        ChickFrozen* chick = createInOrder<ChickFrozen>(new ChickFrozen(), nullptr, [](ChickFrozen* c) { ChickFrozenConstructRPC::send(c); });
        if (!chick) break;
        // Joins the group before its route is known, so a chick without a navigator is still a
        // member.
        GroupDelayAddMemberRPC::send(group, chick);
        // The draws stand before the navigator test, so skipping a chick there does not shift the
        // shared sequence for the ones after it.
        const float rate = ICE_CHICK_RATE + random.getF(ICE_CHICK_RATE_SPREAD);
        // Starts lie in the middle half of the height and targets within 0.45 H of the centre:
        // -120 to 120 and -216 to 216 on a field 480 high. The paths therefore fan out towards the
        // right.
        const Vector start(-ICE_CHICK_SIDE * W, -H / 4.0f + random.getF(H / 2.0f), 0.0f);
        const Vector to(ICE_CHICK_SIDE * W, -0.45f * H + random.getF(0.9f * H), 0.0f);
        Navigator* nav = chick->navigator.get();
        if (!nav) continue;
        // The first callback constructs the move and the second adds to it. Knot order gives the
        // direction of travel, start before target, and the path is queued only after this call
        // returns.
        NavGotoBezier* path = createInOrder<NavGotoBezier>(
            new NavGotoBezier(), nullptr, [&](NavGotoBezier* c) { NavMoveConstructRPC::send(c, rate, true); },
            [&](NavGotoBezier* c) {
                NavGotoBezierAddKnotRPC::send(c, start, pull);
                NavGotoBezierAddKnotRPC::send(c, to, pull);
                NavMoveSetCurveEasingRPC::send(c, ICE_CHICK_EASING);
            });
        if (path) NavigatorAppendCommandRPC::send(nav, path);
        // Queued behind the path, so it takes effect after the crossing. Put first, it would come
        // before the chick had moved.
        if (NavKill* end = registerInOrder(new NavKill())) NavigatorAppendCommandRPC::send(nav, end);
    }
}

// --- State ---------------------------------------------------------------------------

void BossIceA::netSerializeState(Packet& packet) {
    BossIce::netSerializeState(packet);
    // The state record follows the figure's data, and reading must keep that order. homePosition
    // is not sent, since the constructor gives every peer the same value.
    serializeState(packet);
}
