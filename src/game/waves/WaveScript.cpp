/*
 * Gives scripted waves their common helpers: checked access to the field and its layers, ordered
 * creation of razizors and kill commands, and range checks on a stage number. The creation helpers
 * can return null, which a script has to test. Stages are checked on two paths, serializeStages
 * for state read from a packet and refuseStageOutside for a state change, and both take the last
 * valid stage as an inclusive limit.
 */
#include "game/waves/WaveScript.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/CreateInOrder.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

WaveScript::WaveScript(int32_t title, int32_t subtitle, bool bCleanSweepOffered) {
    introLine2 = title;
    introLine3 = subtitle;
    bCleanSweep = bCleanSweepOffered;
}

OqaBase* WaveScript::layer(PlayLayer which) {
    const PlayField* playField = PlayField::getCurrent();
    OQA_ASSERT(playField!=NULL);
    OqaBase* found = playField->getLayer(which);
    OQA_ASSERT(found!=NULL);
    return found;
}

WaveScript::Bounds WaveScript::playfieldBounds() {
    const PlayField* playField = PlayField::getCurrent();
    OQA_ASSERT(playField!=NULL);
    Bounds b;
    playField->getPlayfieldBounds(&b.left, &b.top, &b.right, &b.bottom);
    return b;
}

NavKill* WaveScript::appendKill(Navigator* navigator) {
    OQA_ASSERT(navigator!=NULL);
    NavKill* kill = registerInOrder(new NavKill());
    // The command is queued only if registration gave an object; otherwise the queue stays as it
    // was and the caller gets null.
    if (kill) NavigatorAppendCommandRPC::send(navigator, kill);
    return kill;
}

namespace {

// A razizor of the class made in order, then its body in the frame, its own
// face where it has one (kWaveScriptNoFace: the plain one it is made with)
// and its eyes on the player.
constexpr int32_t kWaveScriptNoFace = -1;

template <class T>
T* createWaveScriptRazizor(int32_t body, int32_t bodyFrame, int32_t face) {
    // T is the concrete class, so callers get a RazizorMetal or RazizorPilot back without a cast.
    return createInOrder<T>(
        new T(), nullptr, [](T* r) { RazizorConstructRPC::send(r); },
        [body, bodyFrame, face](T* r) {
            RazizorSetBodySkinRPC::send(r, body, bodyFrame);
            if (face != kWaveScriptNoFace) RazizorSetFaceSkinRPC::send(r, face);
            RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
        });
}

}  // namespace

Razizor* WaveScript::createZigZagRazizor(int32_t bodyFrame) {
    return createWaveScriptRazizor<Razizor>(Razizor::BODY_ZIGZAG, bodyFrame, kWaveScriptNoFace);
}

RazizorMetal* WaveScript::createMetalRazizor(int32_t bodyFrame) {
    return createWaveScriptRazizor<RazizorMetal>(Razizor::BODY_METAL, bodyFrame, Razizor::FACE_FOURTH);
}

RazizorPilot* WaveScript::createPilotRazizor(int32_t bodyFrame) {
    return createWaveScriptRazizor<RazizorPilot>(Razizor::BODY_PILOT, bodyFrame, Razizor::FACE_PILOT_HELMET);
}

void WaveScript::serializeStages(Packet& packet, int32_t last) {
    // The range checks apply to reading only; a writer sends its state as it stands.
    if (packet.bWriting) {
        serializeState(packet);
        return;
    }
    // Read into a local copy first. The members are assigned after all the tests, so a bad packet
    // cannot leave a new stage beside an old target or time.
    StateBase read;
    read.serializeState(packet);
    if (packet.hasError()) return;
    if (read.state < 0 || read.state > last || read.stateGoto < 0 || read.stateGoto > last) {
        packet.setError(L"Wave stage out of range.");
        return;
    }
    if (!acceptFiniteState(packet, {read.timeInState}, L"Wave time in state not finite.")) return;
    state = read.state;
    stateGoto = read.stateGoto;
    timeInState = read.timeInState;
}

bool WaveScript::refuseStageOutside(ReceivedPacket* from, int32_t last) {
    // Tests the values already in the members. With last = 3, stages 0 to 3 pass and 4 or -1 does
    // not.
    if (state >= 0 && state <= last && stateGoto >= 0 && stateGoto <= last) return false;
    if (ReceivedPacket::refuse(from, L"a wave stage out of range")) return true;
    OQA_ASSERT(state >= 0 && state <= last);
    return false;
}
