#include "game/overlays/ContextOverlay.h"

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/net/NetRole.h"
#include "game/framework/GameRoot.h"

OQA_IMPLEMENT_HASHED_CLASS(ContextOverlay, 0x7ECAA5E7u, OQA_PARENT(ContextMenu), OQA_LINK_FACTORY(ContextOverlay))

namespace {

bool continueKeyDown() {
    const OqaInput* input = OQA->pInput;
    if (!input) return false;
    if (input->isKeyDown(DIK_ESCAPE)) return true;
    if (!GLOBAL) return false;
    for (int player = 0; player < 2; player++) {
        const int code = GLOBAL->config.joystickBindings[GameConfiguration::JOY_MENU][player];
        if (code > 0 && code < KEYCODE_COUNT && input->isKeyDown(code)) return true;
    }
    return false;
}
}  // namespace

ContextOverlay::ContextOverlay() { bKeyNavigation = false; }

void ContextOverlay::tickContents(double time, double delta) {
    ContextMenu::tickContents(time, delta);
    NetRole* role = NetRole::getCurrent();
    GameRoot* root = GameRoot::getCurrent();

    // A continue key, unless the chat entry takes the keys; the second
    // local player's copy takes none.
    const bool bTakesKeys = !(root && root->isChatOpen()) && !(role && role->bSecondaryClient);
    if (bTakesKeys && continueKeyDown()) bKeySeen = true;

    // The request window is the network tick.
    if (!role || !role->bNetTick || !(bCloseRequested || bKeySeen)) return;
    if (timeInState > continueDelay) {
        if (root) root->finishOverlay(objectUID);
        return;
    }
    bKeySeen = false;
    bCloseRequested = false;
}
