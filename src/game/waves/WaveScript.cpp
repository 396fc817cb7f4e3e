#include "game/waves/WaveScript.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "game/framework/CreateInOrder.h"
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
    if (kill) NavigatorAppendCommandRPC::send(navigator, kill);
    return kill;
}

void WaveScript::serializeStages(Packet& packet, int32_t last) {
    if (packet.bWriting) {
        serializeState(packet);
        return;
    }
    StateBase read;
    read.serializeState(packet);
    if (packet.hasError()) return;
    if (read.state < 0 || read.state > last || read.stateGoto < 0 || read.stateGoto > last) {
        packet.setError(L"Wave stage out of range.");
        return;
    }
    if (!std::isfinite(read.timeInState)) {
        packet.setError(L"Wave time in state not finite.");
        return;
    }
    state = read.state;
    stateGoto = read.stateGoto;
    timeInState = read.timeInState;
}

bool WaveScript::refuseStageOutside(int32_t last) {
    if (state >= 0 && state <= last && stateGoto >= 0 && stateGoto <= last) return false;
    if (RemoteCallRole::refuseFromPeer(L"a wave stage out of range")) return true;
    OQA_ASSERT(state >= 0 && state <= last);
    return false;
}
