/*
 * Runs a five-stage fight in which every new damage stage moves the ship to the edge its sign
 * tables give. The arc, the pause and the beam fans are handled here, and the other states fall
 * through to the body's shared steps. The pause switches which attack the next sweep uses. In the
 * last stage the arc leads into a loop of warning and volley instead of the pull-back.
 */
#include "game/bosses/BossHenterpriseC.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRandom.h"
#include "game/bosses/BossHenterpriseCRPCs.h"
#include "game/enemies/EnemyField.h"

OQA_IMPLEMENT_HASHED_CLASS(BossHenterpriseC, 0xa91f1e63u, OQA_PARENT(BossHenterprise), OQA_LINK_FACTORY(BossHenterpriseC))

BossHenterpriseC::BossHenterpriseC() {
    classprop_numDamageStages = DAMAGE_STAGES;
    points = POINTS;
}

void BossHenterpriseC::construct() { BossHenterpriseCConstructRPC::send(this); }

// The stage alone picks edge and angle. Stages 1 and 3 are the side edges, the only ones where
// stage | 2 gives 3, and get π/2 and -π/2. Stages 0 and 4 get 0, and stage 2 gets (1 + 1) × π/2 =
// π.
void BossHenterpriseC::updateFaceSigns() {
    // Counter-clockwise from the top: left, bottom, right, top again.
    static constexpr int32_t SIGN_X[FACE_STAGES] = {0, -1, 0, 1, 0};
    static constexpr int32_t SIGN_Y[FACE_STAGES] = {1, 0, -1, 0, 1};
    const int32_t stage = faceStage();
    faceSignX = SIGN_X[stage];
    faceSignY = SIGN_Y[stage];
    // The bow turned to the centre.
    angleOffset = (stage | 2) == 3 ? static_cast<float>(-faceSignX) * HALF_PI
                                   : static_cast<float>(1 - faceSignY) * HALF_PI;
}

// --- States --------------------------------------------------------------------------

void BossHenterpriseC::local_onStateChange(ReceivedPacket* from) {
    switch (state) {
        case STATE_ARC:
            serverAttack(1);
            // This choice by stage is why the arc is not left to the shared step, which knows a
            // single follow-up state.
            scheduleState(damageStage == LAST_STAGE ? STATE_WARN : STATE_PULL_BACK, 4.0);
            break;
        case STATE_PAUSE:
            // Flips 0 to 1 and 1 to 0 before the shared pause runs, so cannon sweeps alternate
            // with egg or bolt sweeps.
            sweepAttackMode = sweepAttackMode > 0 ? 0 : sweepAttackMode + 1;
            runSharedStep(FIGHT);
            break;
        case STATE_WARN: {
            attackCounter = 0;
            // Drawn on every peer in index order: every peer sees the same fan.
            NetRandom& random = enemySharedRandom(from);
            // A draw of 0.5 gives (0.5 - 1) × 0.4π = -0.2π, or 36 degrees to one side. The volley
            // two seconds later uses the same offsets, so they must not change in between.
            for (float& offset : aimOffsets) offset = (random.getF(2.0f) - 1.0f) * FAN_SPREAD;
            serverAttack(9);
            scheduleState(STATE_VOLLEY, 2.0);
            break;
        }
        case STATE_VOLLEY:
            serverAttack(10);
            // Warning and volley call each other every three seconds, with no way out from within
            // the pair.
            scheduleState(STATE_WARN, 1.0);
            break;
        default:
            runSharedStep(FIGHT);
            break;
    }
}

void BossHenterpriseC::sweepAttack(double time, const Fight& fight) {
    if (sweepAttackMode == 0)
        attackWhenDue(time, fight.sweepAttackKind, fight.sweepAttackInterval);
    else if (damageStage == 1 || damageStage == 3)
        attackWhenDue(time, 4, BOLT_INTERVAL);  // at a side edge
    else
        attackWhenDue(time, 3, EGG_INTERVAL);
}

void BossHenterpriseC::netSerializeState(Packet& packet) {
    BossHenterprise::netSerializeState(packet);
    serializeState(packet);
}

// --- Stages and death ------------------------------------------------------------------

void BossHenterpriseC::onDamageStageChanged() { changeStage(true, FIGHT); }

void BossHenterpriseC::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    // The body's death runs on every peer, but the wreck is made by the server alone, so that
    // there is just one.
    BossHenterprise::local_onDeath(from, killer);
    // No drops and no move: the final wreck carries the end from here.
    serverOnly([&] { leaveWreck(true); });
}
