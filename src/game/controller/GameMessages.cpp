#include "game/controller/GameMessages.h"

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayerInfo.h"
#include "game/hud/ContextHud.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/player/SoloPlayerSay.h"

namespace {

// Senders and receivers share this test, so a number that one side lets through is not refused by
// the other. 0 and 4 to 8 fail.
bool isMessengerNumber(int32_t messenger) { return (messenger >= 1 && messenger <= 3) || messenger == 9; }

}  // namespace

void GameMessages::setMessage(int32_t messenger, int32_t textID, const std::wstring& text, float seconds) {
    if (!isMessengerNumber(messenger)) OQA_FATAL(L"Unknown messenger.");
    // An ID outside the table is fatal here, as reading its text would be.
    if (textID > 0 && OQA->pLanguage) OQA->pLanguage->getText(textID);
    GameControllerSetMessageRPC::send(&gc, messenger, textID, WideString<256>(text), seconds);
}

void GameMessages::local_setMessage(ReceivedPacket* from, int32_t messenger, int32_t textID, const std::wstring& text,
                                    float seconds) {
    // A host's value outside the table is dropped, not fatal.
    if (!isMessengerNumber(messenger)) {
        ReceivedPacket::payloadLine(from, L"local_setMessage",
                                    formatString(L"GameController: unknown messenger %d dropped.", messenger));
        return;
    }
    // Only the upper bound needs a test: 0 and negative IDs never reach the table and fall back to
    // the passed text below.
    if (textID >= Language::STRING_COUNT) {
        ReceivedPacket::payloadLine(from, L"local_setMessage",
                                    formatString(L"GameController: unknown text ID %d dropped.", textID));
        return;
    }
    const std::wstring& shown = textID > 0 && OQA->pLanguage ? OQA->pLanguage->getText(textID) : text;
    // With no HUD, or no line for this messenger, the message is lost without a log line; nothing
    // keeps it for later.
    ContextHud* hud = gc.getHud();
    if (TextDisplay* line = hud ? hud->getMessageLine(messenger) : nullptr) line->showText(shown, seconds);
}

void GameMessages::setMessageForPlayer(uint32_t connectionID, int32_t messenger, int32_t textID,
                                       const std::wstring& text, float seconds) {
    if (!isMessengerNumber(messenger)) OQA_FATAL(L"Unknown messenger.");
    if (textID > 0 && OQA->pLanguage) OQA->pLanguage->getText(textID);
    GameControllerSetMessageForPlayerRPC::send(&gc, DWORDValue(connectionID), messenger, textID, WideString<256>(text),
                                               seconds);
}

void GameMessages::local_setMessageForPlayer(ReceivedPacket* from, uint32_t connectionID, int32_t messenger, int32_t textID,
                                             const std::wstring& text, float seconds) {
    const NetRole* role = NetRole::getCurrent();
    // The record can reach peers it is not meant for, so each one compares the ID with its own. A
    // peer without a network role shows nothing.
    if (!role || role->hostUID != connectionID) return;
    local_setMessage(from, messenger, textID, text, seconds);
}

// The leading :: picks the free function; without it the call would resolve to this method and
// recurse without end.
void GameMessages::soloPlayerSay(int32_t textId, const std::wstring& text, double seconds) {
    ::soloPlayerSay(textId, text, seconds);
}

bool GameMessages::areTipsShown() const {
    return currentGameType() == GAME_LOCAL && GLOBAL && GLOBAL->config.bTutorialHints;
}

void GameMessages::showTip(int32_t textId, const std::wstring& text, double seconds) {
    if (areTipsShown()) setMessage(9, textId, text, static_cast<float>(seconds));
}
