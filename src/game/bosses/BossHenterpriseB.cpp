#include "game/bosses/BossHenterpriseB.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "game/bosses/BossHenterpriseBRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/PlayField.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BossHenterpriseB, 0xa91f1e62u, OQA_PARENT(BossHenterprise), OQA_LINK_FACTORY(BossHenterpriseB))

BossHenterpriseB::BossHenterpriseB() {
    classprop_numDamageStages = DAMAGE_STAGES;
    points = POINTS;
}

void BossHenterpriseB::construct() { BossHenterpriseBConstructRPC::send(this); }

void BossHenterpriseB::updateFaceSigns() {
    // Stages 0 and 1 on the left edge, 2 to 4 on the right.
    static constexpr int32_t SIGN_X[FACE_STAGES] = {-1, -1, 1, 1, 1};
    if (FACE_STAGES < classprop_numDamageStages)
        oqaAssertFailed(L"Assertion failed.", "numStages>=classprop_numDamageStages", "updateFaceSigns", __FILE__,
                        __LINE__);
    // The stage this peer computed from its own hit points, never a number read.
    const int32_t stage = damageStage < 0 ? 0 : damageStage >= FACE_STAGES ? FACE_STAGES - 1 : damageStage;
    faceSignX = SIGN_X[stage];
    faceSignY = 0;
    angleOffset = static_cast<float>(-faceSignX) * HALF_PI;
}

void BossHenterpriseB::local_construct() {
    BossHenterprise::local_construct();
    updateFaceSigns();
    maxHitPoints = HIT_POINTS;
    EnemySetHitPointsRPC::send(this, HIT_POINTS, -1);
    if (Navigator* nav = navigator.get()) NavigatorJumpToRPC::send(nav, edgePoint(ENTRY_DISTANCE), 0.0f, nullptr);
    gotoState(STATE_APPROACH, 0.0);
}

// --- States --------------------------------------------------------------------------

void BossHenterpriseB::local_onStateChange() {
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
            scheduleState(STATE_PULL_BACK, 4.0);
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
                scheduleState(STATE_FLOCK, 5.0);
            if (attackCounter == 1) shudder(SHUDDER_SIZE, SHUDDER_LOOP_RATE);
            serverAttack(5);
            break;
        case STATE_FLOCK:
            serverAttack(2);
            scheduleState(STATE_SWEEP, 5.0);
            break;
        case STATE_EXIT:
            // Behind whatever is still queued: the ship finishes it first.
            hold(edgePoint(ENTRY_DISTANCE), 0.0f, EXIT_CURVE);
            break;
        case STATE_CROSS:
            updateFaceSigns();
            if (Navigator* nav = navigator.get())
                NavigatorJumpToRPC::send(nav, edgePoint(ENTRY_DISTANCE), 0.0f, nullptr);
            if (PlayField* field = playField()) field->setScrollDirection(facing() + HALF_PI, SCROLL_TURN_SPEED);
            scheduleState(STATE_APPROACH, 2.0);
            break;
        default:
            break;
    }
}

void BossHenterpriseB::tick(double time, double delta) {
    BossHenterprise::tick(time, delta);
    if (state != STATE_SWEEP && state != STATE_EXIT) return;
    serverOnly([&] {
        Navigator* nav = navigator.get();
        const bool bQueueEmpty = !nav || !nav->firstChild;
        if (state == STATE_EXIT) {
            if (bQueueEmpty) gotoState(STATE_CROSS, 0.0);
            return;
        }
        if (time > nextAttackTime) {
            attack(4, position);
            nextAttackTime = time + BOLT_INTERVAL;
        }
        if (bQueueEmpty) gotoState(STATE_PAUSE, 0.0);
    });
}

void BossHenterpriseB::netSerializeState(Packet& packet) {
    BossHenterprise::netSerializeState(packet);
    serializeState(packet);
}

// --- Stages and death ------------------------------------------------------------------

void BossHenterpriseB::onDamageStageChanged() {
    dropStageSpoils();
    if (damageStage == CROSSING_STAGE) gotoState(STATE_EXIT, 0.001);
    if (SoundStream* suspense = findStreamResource(L"soundSuspense")) playStream(suspense);
    shake(0.05f, 1.0f);
    BossHenterprise::onDamageStageChanged();
}

void BossHenterpriseB::local_onDeath(GameObject* killer) {
    BossHenterprise::local_onDeath(killer);
    if (PlayField* field = playField()) {
        field->dropPowerup(nullptr);
        field->dropGift(randomGiftType(true));
    }
    serverOnly([&] { leaveWreck(false); });
}
