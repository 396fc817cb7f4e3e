/*
 * Gathers the text a ship's bubble shows by walking the role's player list, and makes the text to
 * compare it with by stripping colour markup from a catalogue entry.
 */
#include "support/SoloRemark.h"

#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/session/MyRootObject.h"
#include "support/GameRig.h"

std::wstring soloRemark(NetRole* role) {
    MyRootObject* root = GameRig::rootOf(role);
    const OqaBase* players = root ? root->playerInfoList.get() : nullptr;
    // A missing root or list skips the loop, and an entry without a ship is passed over.
    for (BasicLink* l = players ? players->firstChild : nullptr; l; l = l->next) {
        auto* info = dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(l));
        const PlayerObject* ship = info ? info->pPlayerObject.get() : nullptr;
        const SpeechBubble* bubble = ship ? &ship->speechBubble : nullptr;
        // A paragraph whose displayTime has run out counts as not shown, and the search moves on.
        if (!bubble || !bubble->paragraph || bubble->displayTime <= 0.0) continue;
        std::wstring out;
        for (int i = 0; i < bubble->paragraph->getLineCount(); ++i) {
            const TextLine* line = bubble->paragraph->getLine(i);
            // Nothing is put between pieces or lines, so wrapping adds no character.
            for (int p = 0; p < line->getPieceCount(); ++p) out += line->getPiece(p)->text;
        }
        return out;
    }
    return std::wstring();
}

std::wstring shownText(int32_t textId) {
    const std::wstring text = OQA->pLanguage ? OQA->pLanguage->getText(textId) : std::wstring();
    // A colour change is 0x1e and the colour in braces.
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\x1e' && i + 1 < text.size() && text[i + 1] == L'{') {
            const size_t close = text.find(L'}', i);
            if (close != std::wstring::npos) {
                // In "\x1e{red}Hi" close is 5, and the loop's ++i resumes at the H; an unclosed
                // brace is copied as it stands.
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
