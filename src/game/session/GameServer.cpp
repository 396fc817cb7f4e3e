/*
 * Runs the hosting side of a session: it supplies the game's root object, decides which
 * connections count as players, and keeps the owning screen informed of joins, leaves and
 * refusals. A connection counts as a player only after a call on its own player record has
 * arrived; ownsTarget sets that mark and hasPlayer reads it. Player records are looked up through
 * the root object, so those queries answer false while there is no root. The lobby creates the
 * role through a hook installed at program start.
 */
#include "game/session/GameServer.h"

#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "engine/net/Node.h"
#include "engine/net/OqaNetwork.h"
#include "platform/WideText.h"

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "game/screens/ContextNetManager.h"
#include "game/screens/SessionRoleMakers.h"
#include "game/framework/PlayerInfo.h"
#include "game/session/MyRootObject.h"

// The tick period is computed by a static method, so it can be called here before the base is
// constructed.
GameServer::GameServer(const std::wstring& identity_, const std::wstring& playerName_, int32_t gameType_,
                       int32_t maxClients, ContextNetManager* owner_, double version_)
    : Server(identity_, playerName_, gameType_, maxClients, version_, getNetTickPeriod(gameType_)), owner(owner_) {}

namespace {

// The lobby makes its server through this.
[[maybe_unused]] const bool serverMakerInstalled = [] {
    SessionRoleMakers::makeServer = [](const std::wstring& identity, const std::wstring& playerName, int32_t gameType,
                                       int32_t maxClients, ContextNetManager* owner, double version) -> Server* {
        return new GameServer(identity, playerName, gameType, maxClients, owner, version);
    };
    return true;
}();

}  // namespace

NetRootObject* GameServer::createRoot() { return new MyRootObject(); }

void GameServer::render() {
    // The reverse of the client's F2: this view is hidden unless the key is held, and it stays
    // hidden without an input object.
    if (OQA->bReleaseMode || !OQA->pInput || !OQA->pInput->isKeyPressed(DIK_F3)) return;
    NetRole::render();
    if (!root || !OQA->pResourceManager) return;
    auto* font = dynamic_cast<FontQuad*>(OQA->pResourceManager->find(L"fontTiny", false));
    const int w = OQA->pGraphics ? OQA->pGraphics->logicalWidth : 0;
    const int h = OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0;
    // For a logical size of 800 by 600 this is (-400, 300). The client's statistics start at x 0,
    // so the two blocks have different origins.
    if (font) drawStatistics(font, Vector(static_cast<float>(-(w / 2)), static_cast<float>(h / 2), 0.0f));
}

void GameServer::onConnect(Node* node, ReceivedPacket* from) {
    Server::onConnect(node, from);
    // Done for every game type, unlike the disconnect case.
    if (owner) owner->hurryHeartbeat();
}

void GameServer::onDisconnect(Node* node) {
    Server::onDisconnect(node);
    // Other game types end here, with neither a heartbeat nor an invitation message.
    if (!owner || gameType != GAME_INTERNET) return;
    owner->hurryHeartbeat();
    auto* rootObject = rootOf(this);
    if (rootObject && OQA->pLanguage)
        rootObject->addSystemMessage(OQA->pLanguage->getText(TEXT_INVITINGPLAYERS), false);
}

void GameServer::serviceInPacket(Packet* packet) {
    if (!GLOBAL || packet->address != GLOBAL->config.getMasterServerAddress()) return Server::serviceInPacket(packet);
    if (owner) owner->onInGameMasterServerPacket(packet);
}

// A null node, or a connection whose record has not yet been marked by ownsTarget, gives false.
bool GameServer::hasPlayer(Node* node) {
    const MyRootObject* rootObject = rootOf(this);
    const PlayerInfo* record = rootObject && node ? rootObject->findPlayerInfoByConnection(node->nodeUID) : nullptr;
    return record && record->bOwnerHeard;
}

// This test has a side effect: a match marks the record as heard, which makes hasPlayer true from
// then on. Call it only for a call that really came from that connection. A null target or another
// class fails the cast and gives false.
bool GameServer::ownsTarget(OqaBase* target, uint32_t connectionID) {
    auto* record = dynamic_cast<PlayerInfo*>(target);
    if (!record || record->connectionID != connectionID) return false;
    // How long a joiner takes to its first controls (a seat without play
    // gives way after NetHost::SEATGIVEWAY).
    if (!record->bOwnerHeard)
        if (const Node* node = findNodeByUID(connectionID))
            OQA_LOG(L"The player at %s plays, %.2f seconds after its ACCEPT.", node->address.toString().c_str(),
                    OqaNetwork::now() - node->acceptTime);
    // Set after the log test above, so the delay is logged for the first call only.
    record->bOwnerHeard = true;
    return true;
}

// Weaker than hasPlayer: a record is enough, even if its owner has not been heard yet.
bool GameServer::hasPlayerRecord(uint32_t connectionID) {
    const MyRootObject* rootObject = rootOf(this);
    return rootObject && rootObject->findPlayerInfoByConnection(connectionID);
}

// 0.05 gives 20 network ticks a second. GameClient passes the same function to its base, so both
// ends of a game use one rate.
double GameServer::getNetTickPeriod(int32_t gameType) { return gameType >= GAME_LAN ? 0.05 : 0.001; }

void GameServer::onConnectionFailed(const std::wstring& reason) {
    // Names NetHost directly, so an override in Server would be bypassed.
    NetHost::onConnectionFailed(reason);
    failureText = formatString(L"%s failure: %s", L"SERVER", reason.c_str());
    OQA_LOG(L"%s", failureText.c_str());
    // Each refusal adds a line, even when its text repeats the last one; the client drops such
    // repeats.
    if (owner) owner->addConsoleLine(failureText);
}
