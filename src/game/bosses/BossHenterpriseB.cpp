/*
 * Sets up a four-stage fight that starts at the left edge and ends at the right. It has no state
 * handler of its own, so the body runs the states from this fight's values. Each new damage stage
 * goes through the shared stage change, and only the crossing stage also moves the ship.
 */
#include "game/bosses/BossHenterpriseB.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "game/bosses/BossHenterpriseBRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BossHenterpriseB, 0xa91f1e62u, OQA_PARENT(BossHenterprise), OQA_LINK_FACTORY(BossHenterpriseB))

BossHenterpriseB::BossHenterpriseB() {
    classprop_numDamageStages = DAMAGE_STAGES;
    points = POINTS;
}

void BossHenterpriseB::construct() { BossHenterpriseBConstructRPC::send(this); }

void BossHenterpriseB::updateFaceSigns() {
    // Stages 0 and 1 on the left edge, 2 to 4 on the right.
    static constexpr int32_t SIGN_X[FACE_STAGES] = {-1, -1, 1, 1, 1};
    // The sign flips at index 2, which has to stay equal to CROSSING_STAGE, or the ship would
    // change edge without its exit.
    faceSignX = SIGN_X[faceStage()];
    faceSignY = 0;
    angleOffset = static_cast<float>(-faceSignX) * HALF_PI;
}

void BossHenterpriseB::netSerializeState(Packet& packet) {
    BossHenterprise::netSerializeState(packet);
    serializeState(packet);
}

// --- Stages and death ------------------------------------------------------------------

void BossHenterpriseB::onDamageStageChanged() { changeStage(damageStage == CROSSING_STAGE, FIGHT); }

void BossHenterpriseB::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    BossHenterprise::local_onDeath(from, killer);
    leaveBeaten();
}
