#include "game/waves/WaveScript.h"

#include "engine/core/ErrorManager.h"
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
