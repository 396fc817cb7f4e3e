/*
 * Runs a one-stage fight held at the top edge. The beam warning and the beam passes are handled
 * here on every peer; any other state goes to the body's shared steps with this fight's values.
 * The arc leads into the warning, and the last beam pass hands back to the shared pull-back.
 */
#include "game/bosses/BossHenterpriseA.h"

#include <algorithm>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "game/bosses/BossHenterpriseARPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BossHenterpriseA, 0xa91f1e61u, OQA_PARENT(BossHenterprise), OQA_LINK_FACTORY(BossHenterpriseA))

BossHenterpriseA::BossHenterpriseA() {
    classprop_numDamageStages = 1;
    points = POINTS;
}

void BossHenterpriseA::construct() { BossHenterpriseAConstructRPC::send(this); }

void BossHenterpriseA::updateFaceSigns() {
    faceSignX = 0;
    faceSignY = 1;
    angleOffset = 0.0f;
}

// --- States --------------------------------------------------------------------------

void BossHenterpriseA::local_onStateChange(ReceivedPacket*) {
    switch (state) {
        case STATE_WARN:
            // The beam passes count up from this zero, so a leftover count would cut them short.
            // Zero offsets make every mount fire straight ahead.
            attackCounter = 0;
            std::fill(std::begin(aimOffsets), std::end(aimOffsets), 0.0f);
            serverAttack(7);
            scheduleState(STATE_BEAMS, 1.0);
            break;
        case STATE_BEAMS:
            ++attackCounter;
            // Counts 1 to 3 re-enter this state after 0.25 s and count 4 moves on: four beam
            // attacks in all.
            if (attackCounter <= BEAM_PASSES - 1)
                again(STATE_BEAMS);
            else
                scheduleState(STATE_PULL_BACK, 1.0);
            serverAttack(8);
            break;
        default:
            runSharedStep(FIGHT);
            break;
    }
}

void BossHenterpriseA::netSerializeState(Packet& packet) {
    BossHenterprise::netSerializeState(packet);
    serializeState(packet);
}

// --- Death -----------------------------------------------------------------------------

void BossHenterpriseA::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    BossHenterprise::local_onDeath(from, killer);
    leaveBeaten();
}
