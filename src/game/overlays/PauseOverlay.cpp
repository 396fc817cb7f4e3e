/*
 * Builds the pause menu, reacts to its buttons and draws it over the game. The constructor creates
 * the items; tickContents turns clicks into a close request or an exit reason, while mute works
 * directly on the configuration value. Drawing goes from back to front: game, menu, own pointer,
 * then a named pointer for each player that isPointerShown accepts.
 */
#include "game/overlays/PauseOverlay.h"

#include <string>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/BasicLink.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Skin.h"
#include "engine/core/ResourceManager.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "menu/ContextManager.h"
#include "menu/MenuButton.h"
#include "menu/MenuCheckBox.h"
#include "menu/MenuPanel.h"

OQA_IMPLEMENT_HASHED_CLASS(PauseOverlay, 0x058A88F5u, OQA_PARENT(OverlayBase), OQA_LINK_FACTORY(PauseOverlay))

namespace {

// Gives an empty string while no language is loaded or selected, so the menu can be built without
// one.
std::wstring text(int id) {
    const Language* language = OQA->pLanguage;
    return language && language->currentLanguage >= 0 ? language->getText(id) : std::wstring();
}
}  // namespace

PauseOverlay::PauseOverlay() {
    // The rows sit at s, 0 and -2s: with a step of 40 that is 40, 0 and -80, which leaves one row
    // empty between quit and mute.
    const float s = static_cast<float>(rowStep);
    // The panel.
    appendChild(new MenuPanel(text(TEXT_PAUSED), false, 0.0f, 0.0f, 0.0f, 384.0f, 384.0f - s));
    // Resume and quit.
    resumeButton = new MenuButton(text(TEXT_RESUME), text(TEXT_RESUMEHINT), 0.0f, s, 0.0f);
    addItem(resumeButton, false);
    // A progress save that failed is not claimed.
    const bool bUnsaved = GLOBAL && GLOBAL->isProgressUnsaved();
    quitButton = new MenuButton(text(TEXT_QUITGAME), text(bUnsaved ? TEXT_IOS_PROGRESSLOST : TEXT_QUITGAMEHINT), 0.0f,
                                0.0f, 0.0f);
    addItem(quitButton, false);
    // Mute, bound to the configuration.
    auto* mute = new MenuCheckBox(text(TEXT_MUTEAUDIO), text(TEXT_MUTEAUDIOHINT),
                                  GLOBAL ? &GLOBAL->config.bMute : nullptr, -103.0f, -2.0f * s, 0.0f);
    addItem(mute, false);
    mute->captionLocation = MenuItem::CAPTION_RIGHT;
}

void PauseOverlay::tickContents(double time, double delta) {
    // The key test and the finish request.
    OverlayBase::tickContents(time, delta);
    // Resume: the next frame asks the server.
    if (resumeButton->takeClicked()) bCloseRequested = true;
    // Quit, after the continue delay: this machine leaves.
    if (quitButton->takeClicked() && timeInState > continueDelay)
        if (NetRole* role = NetRole::getCurrent()) role->exitReason = NetRole::EXIT_USERQUIT;
}

void PauseOverlay::renderContents() {
    NetRole* role = NetRole::getCurrent();
    const GameRoot* root = GameRoot::getCurrent();
    // The frozen game behind the menu.
    if (PlayField* field = PlayField::getCurrent()) field->getGameContext()->renderContext();
    // The menu and the pointer.
    OverlayBase::renderContents();
    if (GLOBAL && GLOBAL->pContextManager && GLOBAL->pContextManager->pPointerLayer)
        GLOBAL->pContextManager->pPointerLayer->renderContext();

    // In network games, the players' pointers: the others', or every one in playback.
    OqaBase* players = root ? root->getPlayerList() : nullptr;
    // Relies on the order of the game types: GAME_LAN and those after it count as network games.
    if (!role || role->gameType < GAME_LAN || !players) return;
    Skin* pointer = OQA->pResourceManager ? static_cast<Skin*>(OQA->pResourceManager->find(L"mousePointer:0", false))
                                          : nullptr;
    FontQuad* font = GLOBAL ? GLOBAL->fontSmall : nullptr;
    for (BasicLink* link = players->firstChild; link; link = link->next) {
        auto* record = dynamic_cast<PlayerInfo*>(link);
        // Also rejects NULL, which is what the cast gives for a list entry that is not a
        // PlayerInfo; record is used unchecked from here on.
        if (!isPointerShown(record)) continue;
        const Vector aim = record->controls.remoteAim;
        if (pointer) {
            Renderable mark;
            mark.pSkin = pointer;
            mark.position = aim;
            mark.updateVisuals();
            mark.render();
            // The skin was only looked up in the resource manager, so mark lets go of it before it
            // is destroyed.
            mark.pSkin = nullptr;
        }
        // The name stands beside the pointer: an aim at (100, 50) puts it at (135, 20).
        if (font) font->drawText(record->colour, 0x203, record->name, Vector(aim.x + 35.0f, aim.y - 30.0f, aim.z));
    }
}

bool PauseOverlay::isPointerShown(const PlayerInfo* record) const {
    const NetRole* role = NetRole::getCurrent();
    if (!role || role->gameType < GAME_LAN || !record) return false;
    if (!isLive(record)) return false;
    // Playback shows local players too; otherwise a local player is left out, as the pointer layer
    // already draws that pointer.
    return role->gameType == GAME_PLAYBACK || !record->isLocal();
}
