/*
 * Runs a timed series of convulsions for one editor animator. The construct call resolves the
 * animator from its editor UID and loads the first delay; tick then counts down and triggers each
 * convulsion until the animator's number is reached. Serialization carries the animator, remaining
 * time and count, so a receiving peer continues from the same point. A null animator leaves the
 * series idle.
 */
#include "game/scenery/VasePolypConvulsion.h"

#include "engine/audio/Sound.h"
#include "engine/core/io/Packet.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/scenery/EditorAnimatorVasePolyp.h"
#include "game/level/EditorLevel.h"
#include "game/scenery/VasePolypConvulsionRPCs.h"
#include "game/scenery/SceneryBendingQuad.h"

OQA_IMPLEMENT_HASHED_CLASS(VasePolypConvulsion, 0xc8a5abfeu, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(VasePolypConvulsion))

namespace {
constexpr int32_t kPolypNoAnimator = -1;

// Null without a current play field; a UID other than -1 then cannot be resolved.
EditorLevel* polypSceneryLevel() {
    const PlayField* field = PlayField::getCurrent();
    return field ? field->getSceneryLevel() : nullptr;
}
}  // namespace

VasePolypConvulsion::VasePolypConvulsion() = default;

VasePolypConvulsion::~VasePolypConvulsion() = default;

void VasePolypConvulsion::construct(int32_t editorUID) { VasePolypConvulsionConstructRPC::send(this, editorUID); }

void VasePolypConvulsion::local_construct(ReceivedPacket* from, int32_t editorUID) {
    animator = nullptr;
    if (editorUID != kPolypNoAnimator) {
        EditorLevel* level = polypSceneryLevel();
        OqaBase* found = level ? EditorLevel::findObjectByUID(level->miscList.get(), editorUID) : nullptr;
        animator = dynamic_cast<EditorAnimatorVasePolyp*>(found);
        // If refuse returns false, the set-up goes on with a null animator and a zero delay.
        if (!animator && ReceivedPacket::refuse(from, L"a vase polyp animator's editor UID is not in the level"))
            return;
    }
    timeLeft = animator ? animator->initialDelay : 0.0;
}

void VasePolypConvulsion::tick(double time, double delta) {
    // Every peer keeps the series' time, so that a client joining later
    // copies where it stands; only presenting peers bend and sound.
    if (animator && convulsionsDone < animator->numConvulsions) {
        timeLeft -= delta;
        if (timeLeft <= 0.0) {
            // Only the effect is wrapped. Timer and count change outside it, so peers that present
            // nothing still advance the series. With an initial delay of 1, a separation of 2 and
            // three convulsions, they come at about 1, 3 and 5 seconds.
            presentationOnly([&] { convulse(); });
            // An overshoot is dropped: the next one waits the full separation.
            timeLeft = animator->separationDelay;
            ++convulsionsDone;
        }
    }
    OqaBase::tick(time, delta);
}

// Relies on tick having checked the animator. Without linked scenery the sound is skipped too, and
// it plays at the animator's position, not the scenery's.
void VasePolypConvulsion::convulse() {
    SceneryBendingQuad* scenery = animator->pScenery.get();
    if (!scenery) return;
    scenery->addBendImpulse(animator->convulsionIntensity, animator->convulsionTimeFactor);
    if (Sound* squelch = findGameResource<Sound>(L"vasePolypSpawn")) playSoundAt(squelch, animator->position, 0.0f, 0.0f);
}

void VasePolypConvulsion::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    EditorLevel* level = polypSceneryLevel();
    if (packet.bWriting) {
        if (animator) {
            EditorLevel::qv3SerializeEditorObject2(level, packet, &animator);
        } else {
            int32_t none = kPolypNoAnimator;
            packet.doInt(&none);
        }
    } else {
        int32_t uid = kPolypNoAnimator;
        packet.doInt(&uid);
        animator = nullptr;
        // The error check comes first, so a UID from a failed read is never looked up.
        if (!packet.hasError() && uid != kPolypNoAnimator) {
            OqaBase* found = level ? level->findEditorObjectByUID(uid) : nullptr;
            animator = dynamic_cast<EditorAnimatorVasePolyp*>(found);
            if (!animator) packet.setError(L"A vase polyp animator's editor UID is not in the level.");
        }
    }
    // Shared by reading and writing, which keeps the field order the same in both directions.
    packet.doHalfDouble(&timeLeft);
    packet.doInt(&convulsionsDone);
}
