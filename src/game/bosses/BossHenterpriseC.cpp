#include "game/bosses/BossHenterpriseC.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRandom.h"
#include "game/bosses/BossHenterpriseCRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/PlayField.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BossHenterpriseC, 0xa91f1e63u, OQA_PARENT(BossHenterprise), OQA_LINK_FACTORY(BossHenterpriseC))

BossHenterpriseC::BossHenterpriseC() {
    classprop_numDamageStages = DAMAGE_STAGES;
    points = POINTS;
}

void BossHenterpriseC::construct() { BossHenterpriseCConstructRPC::send(this); }

void BossHenterpriseC::updateFaceSigns() {
    // Counter-clockwise from the top: left, bottom, right, top again.
    static constexpr int32_t SIGN_X[FACE_STAGES] = {0, -1, 0, 1, 0};
    static constexpr int32_t SIGN_Y[FACE_STAGES] = {1, 0, -1, 0, 1};
    if (FACE_STAGES < classprop_numDamageStages)
        oqaAssertFailed(L"Assertion failed.", "numStages>=classprop_numDamageStages", "updateFaceSigns", __FILE__,
                        __LINE__);
    // The stage this peer computed from its own hit points, never a number read.
    const int32_t stage = damageStage < 0 ? 0 : damageStage >= FACE_STAGES ? FACE_STAGES - 1 : damageStage;
    faceSignX = SIGN_X[stage];
    faceSignY = SIGN_Y[stage];
    // The bow turned to the centre.
    angleOffset = (stage | 2) == 3 ? static_cast<float>(-faceSignX) * HALF_PI
                                   : static_cast<float>(1 - faceSignY) * HALF_PI;
}

void BossHenterpriseC::local_construct() {
    BossHenterprise::local_construct();
    updateFaceSigns();
    maxHitPoints = HIT_POINTS;
    EnemySetHitPointsRPC::send(this, HIT_POINTS, -1);
    if (Navigator* nav = navigator.get()) NavigatorJumpToRPC::send(nav, edgePoint(ENTRY_DISTANCE), 0.0f, nullptr);
    gotoState(STATE_APPROACH, 0.0);
}

// --- States --------------------------------------------------------------------------

void BossHenterpriseC::local_onStateChange() {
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
            scheduleState(damageStage == LAST_STAGE ? STATE_WARN : STATE_PULL_BACK, 4.0);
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
            sweepAttackMode = sweepAttackMode > 0 ? 0 : sweepAttackMode + 1;
            attackCounter = 0;
            scheduleState(STATE_LAUNCH, 1.0);
            break;
        case STATE_LAUNCH:
            ++attackCounter;
            if (attackCounter <= LAUNCHES - 1)
                again(STATE_LAUNCH);
            else
                scheduleState(STATE_FLOCK, 5.0);
            if (attackCounter == 1) shudder(SHUDDER_SIZE, SHUDDER_LOOP_RATE);
            serverAttack(6);
            break;
        case STATE_FLOCK:
            serverAttack(2);
            scheduleState(STATE_SWEEP, 5.0);
            break;
        case STATE_EXIT:
            // Behind whatever is still queued: the ship finishes it first.
            hold(edgePoint(ENTRY_DISTANCE), 0.0f, EXIT_CURVE);
            break;
        case STATE_NEXT_EDGE:
            updateFaceSigns();
            if (Navigator* nav = navigator.get())
                NavigatorJumpToRPC::send(nav, edgePoint(ENTRY_DISTANCE), 0.0f, nullptr);
            if (PlayField* field = playField()) field->setScrollDirection(facing() + HALF_PI, SCROLL_TURN_SPEED);
            scheduleState(STATE_APPROACH, 2.0);
            break;
        case STATE_WARN: {
            attackCounter = 0;
            // Drawn on every peer in index order: every peer sees the same fan.
            NetRandom& random = enemySharedRandom();
            for (float& offset : aimOffsets) offset = (random.getF(2.0f) - 1.0f) * FAN_SPREAD;
            serverAttack(9);
            scheduleState(STATE_VOLLEY, 2.0);
            break;
        }
        case STATE_VOLLEY:
            serverAttack(10);
            scheduleState(STATE_WARN, 1.0);
            break;
        default:
            break;
    }
}

void BossHenterpriseC::sweepAttack(double time) {
    if (time <= nextAttackTime) return;
    if (sweepAttackMode == 0) {
        attack(11, position);
        nextAttackTime = time + CANNON_INTERVAL;
    } else if (damageStage == 1 || damageStage == 3) {
        // At a side edge.
        attack(4, position);
        nextAttackTime = time + BOLT_INTERVAL;
    } else {
        attack(3, position);
        nextAttackTime = time + EGG_INTERVAL;
    }
}

void BossHenterpriseC::tick(double time, double delta) {
    BossHenterprise::tick(time, delta);
    if (state != STATE_SWEEP && state != STATE_EXIT) return;
    serverOnly([&] {
        Navigator* nav = navigator.get();
        const bool bQueueEmpty = !nav || !nav->firstChild;
        if (state == STATE_EXIT) {
            if (bQueueEmpty) gotoState(STATE_NEXT_EDGE, 0.0);
            return;
        }
        sweepAttack(time);
        if (bQueueEmpty) gotoState(STATE_PAUSE, 0.0);
    });
}

void BossHenterpriseC::netSerializeState(Packet& packet) {
    BossHenterprise::netSerializeState(packet);
    serializeState(packet);
}

// --- Stages and death ------------------------------------------------------------------

void BossHenterpriseC::onDamageStageChanged() {
    dropStageSpoils();
    gotoState(STATE_EXIT, 0.001);
    if (SoundStream* suspense = findStreamResource(L"soundSuspense")) playStream(suspense);
    shake(0.05f, 1.0f);
    BossHenterprise::onDamageStageChanged();
}

void BossHenterpriseC::local_onDeath(GameObject* killer) {
    BossHenterprise::local_onDeath(killer);
    // No drops and no move: the final wreck carries the end from here.
    serverOnly([&] { leaveWreck(true); });
}
