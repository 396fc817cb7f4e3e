/*
 * Puts an edit box on a panel at the bottom of the screen and acts on two key releases. The box
 * fills message while the children tick and the keys are looked at afterwards, so a line is sent
 * with the current frame's typing in it. Closing is only requested here, through bCloseRequested.
 */
#include "game/screens/ContextChatMessage.h"

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayerInfo.h"
#include "menu/ContextMenu.h"
#include "menu/MenuEditBox.h"
#include "menu/MenuPanel.h"

ContextChatMessage::ContextChatMessage() {
    // Escape is read on its release below, not on its press.
    bCloseOnEscape = false;
    const int w = ContextMenu::menuScreenWidth();
    const int h = ContextMenu::menuScreenHeight();
    // The lower half of the panel lies below the screen's bottom edge.
    appendChild(new MenuPanel(std::wstring(), false, 0.0f, static_cast<float>(-(h / 2)), 0.0f,
                              static_cast<float>(w - PANEL_MARGIN), static_cast<float>(PANEL_HEIGHT)));
    const std::wstring caption = OQA->pLanguage ? OQA->pLanguage->getText(TEXT_SENDCHATMESSAGE) : std::wstring();
    // With h = 480 the box stands at y = 30 - 240 = -210, within the 70 units of the panel that
    // show.
    entry = new MenuEditBox(caption, std::wstring(), &message, MAX_LENGTH, 75.0f, static_cast<float>(30 - h / 2),
                            0.0f, w / 2);
    // Typing reaches it wherever the pointer is.
    entry->bForceHover = true;
    appendChild(entry);
}

void ContextChatMessage::tickContents(double time_, double delta_) {
    Context::tickContents(time_, delta_);
    const OqaInput* input = OQA->pInput;
    if (!input) return;

    if (input->isKeyUp(DIK_RETURN)) {
        // An empty line, or one typed while there is no local player record, is dropped; the entry
        // closes all the same.
        if (!message.empty())
            if (const GameRoot* root = GameRoot::getCurrent())
                if (PlayerInfo* record = root->findLocalPlayerInfo()) record->sendChatMessage(message);
        bCloseRequested = true;
    }
    if (input->isKeyUp(DIK_ESCAPE)) bCloseRequested = true;
}
