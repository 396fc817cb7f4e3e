/*
 * Runs one player's side of a network session: it wraps the base client role with an on-screen
 * message console, drawn statistics and a traffic recording kept on disk for the length of the
 * session. The lobby creates the role through a hook installed at program start. Each frame ticks
 * the role before the console and draws them in the same order. Connection events go to the base
 * first and then become console lines. Datagrams from the master server are diverted to the owning
 * screen instead of the game protocol.
 */
#include "game/session/GameClient.h"

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontLanguage.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "engine/net/Node.h"
#include "engine/core/io/Packet.h"
#include "game/controller/GameController.h"
#include "game/screens/ContextNetManager.h"
#include "game/screens/SessionRoleMakers.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "fx/TextLine.h"
#include "menu/CrashFileNames.h"
#include "menu/MessageConsole.h"
#include "platform/Platform.h"
#include "platform/WideText.h"

namespace {

// Gives null without a resource manager, or when the resource found is not a FontQuad, so callers
// must test the result.
FontQuad* findFont(const wchar_t* name) {
    return OQA->pResourceManager ? dynamic_cast<FontQuad*>(OQA->pResourceManager->find(name, false)) : nullptr;
}

// Without a loaded language the bare argument is returned, so the console still shows the address.
std::wstring languageText(int id, const std::wstring& argument) {
    if (!OQA->pLanguage) return argument;
    return formatString(OQA->pLanguage->getText(id).c_str(), argument.c_str());
}
// The lobby makes its clients through this.
[[maybe_unused]] const bool clientMakerInstalled = [] {
    // Runs while this file's globals are initialised, so the hook needs no explicit setup call.
    SessionRoleMakers::makeClient = [](const std::wstring& identity, const std::wstring& playerName, int32_t gameType,
                                       ContextNetManager* owner, double version) -> Client* {
        return new GameClient(identity, playerName, gameType, owner, version);
    };
    return true;
}();

}  // namespace

GameClient::GameClient(const std::wstring& identity_, const std::wstring& playerName_, int32_t gameType_,
                       ContextNetManager* owner_, double version_)
    : Client(identity_, playerName_, gameType_, version_, GameServer::getNetTickPeriod(gameType_)), owner(owner_) {
    // Without graphics both sizes are 0 and everything is placed at the origin.
    const int w = OQA->pGraphics ? OQA->pGraphics->logicalWidth : 0;
    const int h = OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0;
    statisticsPosition[1] = static_cast<float>(h / 2);

    consoleContext = new Context();
    console = new MessageConsole();
    consoleContext->appendChild(console);
    // Games on one machine keep their system messages to themselves.
    console->hidden = isOneMachineGame(gameType_);
    if (FontQuad* font = GLOBAL && GLOBAL->fontSmall ? GLOBAL->fontSmall : findFont(L"fontSmall"))
        console->setFont(font);
    // A right-to-left language mirrors the console to the other side: with a logical size of 800
    // by 600, x is 400 normally and -400 here, while y is -300 in both cases.
    const bool rtl = FontLanguage::getRightToLeft() != 0;
    console->position[0] = static_cast<float>(rtl ? -(w / 2) : w / 2);
    console->position[1] = static_cast<float>(-(h / 2));
    console->alignFlags = rtl ? 34 : 40;
    console->maxLines = 4;
    console->fadeTime = 4.0;
    console->stackUpward = true;
    console->dimOlderLines = true;
}

GameClient::~GameClient() {
    // Deleting the context frees the console with it. The console pointer is only cleared, as a
    // second delete would free it twice.
    delete consoleContext;
    consoleContext = nullptr;
    console = nullptr;
    // The recording stops before its file is deleted, so nothing is still writing to it.
    if (recordsCrashTraffic()) {
        stopRecording();
        deleteFile(getCrashNetTrafficPath());
    }
}

// The leading :: picks the free function; without it the method would call itself without end.
std::wstring GameClient::getCrashNetTrafficPath() const { return ::getCrashNetTrafficPath(); }

void GameClient::tick(double time, double delta) {
    // A new wave restarts the crash recording.
    auto* rootObject = rootOf(this);
    GameController* controller = rootObject ? rootObject->gameController.get() : nullptr;
    // The restart request is taken before the recording test, so the second local client takes it
    // too but starts nothing.
    if (controller && controller->takeTrafficRecordingRestart() && recordsCrashTraffic())
        startRecording(getCrashNetTrafficPath());
    // The client's own tick, then the console.
    Client::tick(time, delta);
    // Coming after the role's tick, this already covers messages that the tick added.
    if (consoleContext) consoleContext->tickContext(time, delta);
}

void GameClient::render() {
    // Outside release mode, holding F2 hides the whole client view, console included, which leaves
    // the screen to the server's F3 view.
    if (!OQA->bReleaseMode && OQA->pInput && OQA->pInput->isKeyPressed(DIK_F2)) return;
    NetRole::render();
    // A playback shows the view alone, without statistics or console.
    if (netPlayback) return;
    if (root)
        if (FontQuad* font = GLOBAL && GLOBAL->fontTiny ? GLOBAL->fontTiny : findFont(L"fontTiny"))
            drawStatistics(font, Vector(statisticsPosition[0], statisticsPosition[1], statisticsPosition[2]));
    if (consoleContext) consoleContext->renderContext();
}

void GameClient::onConnect(Node* node, ReceivedPacket* from) {
    Client::onConnect(node, from);
    if (recordsCrashTraffic()) startRecording(getCrashNetTrafficPath());
    if (console && node) console->addMessage(languageText(TEXT_CONNECTEDTO, node->address.toString()));
}

void GameClient::onDisconnect(Node* node) {
    Client::onDisconnect(node);
    // The address is read after the base call, so the node must still exist when that returns.
    if (console && node) console->addMessage(languageText(TEXT_DISCONNECTEDFROM, node->address.toString()));
}

void GameClient::onConnectionFailed(const std::wstring& reason) {
    Client::onConnectionFailed(reason);
    // A refusal's text comes from the server: no control character of it
    // reaches a console (an unreadable colour mark) or the log (a forged line).
    const std::wstring shown = TextLine::cleanOutsideText(reason);
    if (console) console->addMessage(shown);
    // A host that refuses each CONNECT alike (a full game) shows it once.
    const std::wstring text = formatString(L"%s failure: %s", L"CLIENT", shown.c_str());
    // Compared before failureText is overwritten. Two refusals reading "full" give two console
    // messages and two log lines but one line for the owner; a different reason in between makes
    // "full" show there again.
    const bool bRepeat = text == failureText;
    failureText = text;
    OQA_LOG(L"%s", failureText.c_str());
    if (owner && !bRepeat) owner->addConsoleLine(failureText);
}

void GameClient::serviceInPacket(Packet* packet) {
    // Without GLOBAL the master server's address is unknown, so each packet takes the normal path.
    if (!GLOBAL || packet->address != GLOBAL->config.getMasterServerAddress()) return Client::serviceInPacket(packet);
    if (owner) owner->onInGameMasterServerPacket(packet);
}
