#include "game/bosses/BossHenterpriseA.h"

#include <algorithm>
#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "game/bosses/BossHenterpriseARPCs.h"
#include "game/bosses/BossHenterpriseWreck.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavGotoBezierFromHere.h"
#include "game/navigation/NavGotoBezierFromHereRPCs.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavLissajous.h"
#include "game/navigation/NavLissajousRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BossHenterpriseA, 0xa91f1e61u, OQA_PARENT(BossHenterprise), OQA_LINK_FACTORY(BossHenterpriseA))

namespace {

// The holds blend in over 1 / rate seconds and last as long.
constexpr float HOLD_BLEND_RATE = 0.25f;
constexpr double HOLD_SECONDS = 4.0;
constexpr int32_t APPROACH_CURVE = 3;
constexpr int32_t PULL_BACK_CURVE = 6;
// The sweep's knot pull and how far along the edge it may reach (of the half extent).
constexpr float SWEEP_TANGENT = 200.0f;
constexpr float SWEEP_REACH = 0.8f;
// The shudder: a small figure, one cycle a second, gone in 0.25 s.
constexpr float SHUDDER_SIZE = 3.0f;
constexpr float SHUDDER_SPEED = TWO_PI;
constexpr float SHUDDER_DECAY = 4.0f;

}  // namespace

BossHenterpriseA::BossHenterpriseA() {
    classprop_numDamageStages = 1;
    points = POINTS;
}

void BossHenterpriseA::construct() { BossHenterpriseAConstructRPC::send(this); }

Vector BossHenterpriseA::edgePoint(float d) const {
    float hw = 0.0f, hh = 0.0f;
    halfExtents(&hw, &hh);
    return Vector(static_cast<float>(faceSignX) * (hw + d), static_cast<float>(faceSignY) * (hh + d), 0.0f);
}

void BossHenterpriseA::local_construct() {
    BossHenterprise::local_construct();
    faceSignX = 0;
    faceSignY = 1;
    angleOffset = 0.0f;
    maxHitPoints = HIT_POINTS;
    EnemySetHitPointsRPC::send(this, HIT_POINTS, -1);
    if (Navigator* nav = navigator.get()) NavigatorJumpToRPC::send(nav, edgePoint(ENTRY_DISTANCE), 0.0f, nullptr);
    gotoState(STATE_APPROACH, 0.0);
}

// --- Movements -----------------------------------------------------------------------

void BossHenterpriseA::hold(const Vector& where, float angle, int32_t curve) {
    Navigator* nav = navigator.get();
    if (!nav) return;
    NavStatic* held = createInOrder<NavStatic>(
        new NavStatic(), nullptr, [&](NavStatic* c) { NavStaticConstructRPC::send(c, where, angle); },
        [&](NavStatic* c) {
            NavSetInfluenceRPC::send(c, curve, HOLD_BLEND_RATE);
            NavSetDurationRPC::send(c, HOLD_SECONDS);
        });
    if (held) NavigatorAppendCommandRPC::send(nav, held);
}

void BossHenterpriseA::sweep() {
    Navigator* nav = navigator.get();
    if (!nav) return;
    float hw = 0.0f, hh = 0.0f;
    halfExtents(&hw, &hh);
    const float sx = static_cast<float>(faceSignX);
    const float sy = static_cast<float>(faceSignY);
    const float ex = sx * (hw + SWEEP_DISTANCE);
    const float ey = sy * (hh + SWEEP_DISTANCE);
    const float alongX = SWEEP_REACH * sy * hw;
    const float alongY = SWEEP_REACH * sx * hh;
    NavGotoBezierCustom* out = createInOrder<NavGotoBezierCustom>(
        new NavGotoBezierCustom(), nullptr, [&](NavGotoBezierCustom* c) {
            NavGotoBezierCustomConstructRPC::send(c, SWEEP_SPEED, false, ex + alongX, ey + alongY, ex - alongX,
                                                  ey - alongY, SWEEP_TANGENT);
        });
    if (out) NavigatorAppendCommandRPC::send(nav, out);
    const float back = facing() + HALF_PI;
    NavGotoBezierFromHere* home = createInOrder<NavGotoBezierFromHere>(
        new NavGotoBezierFromHere(), nullptr,
        [&](NavGotoBezierFromHere* c) { NavGotoBezierFromHereConstructRPC::send(c, SWEEP_SPEED, false, SWEEP_TANGENT); },
        [&](NavGotoBezierFromHere* c) {
            // The first knot moves to the ship when the command starts.
            NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
            NavGotoBezierAddKnotRPC::send(c, edgePoint(SWEEP_DISTANCE),
                                          Vector(std::cos(back), std::sin(back), 0.0f));
        });
    if (home) NavigatorAppendCommandRPC::send(nav, home);
}

void BossHenterpriseA::shudder() {
    Navigator* nav = navigator.get();
    if (!nav) return;
    NavLissajous* shake = createInOrder<NavLissajous>(new NavLissajous(), nullptr, [&](NavLissajous* c) {
        NavLissajousConstructRPC::send(c, SHUDDER_SIZE, SHUDDER_SPEED, SHUDDER_DECAY, 0.0f);
    });
    if (shake) NavigatorAppendCommandRPC::send(nav, shake);
}

// --- States --------------------------------------------------------------------------

void BossHenterpriseA::serverAttack(int32_t kind) {
    serverOnly([&] { attack(kind, position); });
}

void BossHenterpriseA::again(int32_t which) {
    // Through state 0, so that the state's entry runs once more.
    scheduleState(STATE_IDLE, 0.0);
    scheduleState(which, REPEAT_INTERVAL);
}

void BossHenterpriseA::local_onStateChange() {
    switch (state) {
        case STATE_APPROACH:
            hold(edgePoint(0.0f), 0.0f, APPROACH_CURVE);
            scheduleState(STATE_CHARGE, 4.0);
            break;
        case STATE_CHARGE:
            serverAttack(0);
            scheduleState(STATE_ARC, 2.0);
            break;
        case STATE_ARC:
            serverAttack(1);
            scheduleState(STATE_WARN, 4.0);
            break;
        case STATE_WARN:
            attackCounter = 0;
            std::fill(std::begin(aimOffsets), std::end(aimOffsets), 0.0f);
            serverAttack(7);
            scheduleState(STATE_BEAMS, 1.0);
            break;
        case STATE_BEAMS:
            ++attackCounter;
            if (attackCounter <= BEAM_PASSES - 1)
                again(STATE_BEAMS);
            else
                scheduleState(STATE_PULL_BACK, 1.0);
            serverAttack(8);
            break;
        case STATE_PULL_BACK:
            hold(edgePoint(SWEEP_DISTANCE), facing() + HALF_PI, PULL_BACK_CURVE);
            serverAttack(2);
            scheduleState(STATE_SWEEP, 5.0);
            break;
        case STATE_SWEEP:
            attackCounter = 0;
            sweep();
            break;
        case STATE_PAUSE:
            attackCounter = 0;
            scheduleState(STATE_LAUNCH, 1.0);
            break;
        case STATE_LAUNCH:
            ++attackCounter;
            if (attackCounter <= LAUNCHES - 1)
                again(STATE_LAUNCH);
            else
                scheduleState(STATE_FLOCK, 3.0);
            shudder();
            serverAttack(5);
            break;
        case STATE_FLOCK:
            serverAttack(2);
            scheduleState(STATE_SWEEP, 5.0);
            break;
        default:
            break;
    }
}

void BossHenterpriseA::tick(double time, double delta) {
    BossHenterprise::tick(time, delta);
    if (state != STATE_SWEEP) return;
    serverOnly([&] {
        if (time > nextAttackTime) {
            attack(3, position);
            nextAttackTime = time + EGG_INTERVAL;
        }
        Navigator* nav = navigator.get();
        if (!nav || !nav->firstChild) gotoState(STATE_PAUSE, 0.0);
    });
}

void BossHenterpriseA::netSerializeState(Packet& packet) {
    BossHenterprise::netSerializeState(packet);
    serializeState(packet);
}

// --- Death -----------------------------------------------------------------------------

void BossHenterpriseA::local_onDeath(GameObject* killer) {
    BossHenterprise::local_onDeath(killer);
    if (PlayField* field = playField()) {
        field->dropPowerup(nullptr);
        field->dropGift(randomGiftType(true));
    }
    serverOnly([&] { leaveWreck(); });
}

void BossHenterpriseA::leaveWreck() {
    PlayField* field = playField();
    if (!field) return;
    const Vector at = position;
    const Vector beyond = edgePoint(ENTRY_DISTANCE);
    BossHenterpriseWreck* wreck = createInOrder<BossHenterpriseWreck>(
        new BossHenterpriseWreck(), nullptr, [&](BossHenterpriseWreck* w) { w->construct(false, facing()); });
    if (!wreck) return;
    field->addEnemyDeferred(wreck);
    Navigator* nav = wreck->navigator.get();
    if (!nav) return;
    NavigatorSetOrientationRPC::send(nav, 0);
    NavigatorJumpToRPC::send(nav, at, 0.0f, nullptr);
    NavGotoPoint* drift = createInOrder<NavGotoPoint>(new NavGotoPoint(), nullptr, [&](NavGotoPoint* c) {
        NavGotoPointConstructRPC::send(c, WRECK_SPEED, false, beyond);
    });
    if (drift) NavigatorAppendCommandRPC::send(nav, drift);
    if (NavKill* end = registerInOrder(new NavKill())) NavigatorAppendCommandRPC::send(nav, end);
}
