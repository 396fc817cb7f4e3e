#include "game/bosses/BossHenterpriseA.h"

#include <algorithm>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "game/bosses/BossHenterpriseARPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/PlayField.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BossHenterpriseA, 0xa91f1e61u, OQA_PARENT(BossHenterprise), OQA_LINK_FACTORY(BossHenterpriseA))

BossHenterpriseA::BossHenterpriseA() {
    classprop_numDamageStages = 1;
    points = POINTS;
}

void BossHenterpriseA::construct() { BossHenterpriseAConstructRPC::send(this); }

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

// --- States --------------------------------------------------------------------------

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
            sweep(SWEEP_SPEED, SWEEP_REACH);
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
            shudder(SHUDDER_SIZE, SHUDDER_LOOP_RATE);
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
    serverOnly([&] { leaveWreck(false); });
}
