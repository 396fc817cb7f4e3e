#include "game/session/GameServer.h"

#include "engine/core/Logger.h"
#include "platform/WideText.h"

#include "game/session/MyRootObject.h"

GameServer::GameServer(const std::wstring& identity_, const std::wstring& playerName_, int32_t gameType_,
                       int32_t maxClients, OqaBase* owner_, double version_)
    : Server(identity_, playerName_, gameType_, maxClients, version_, getNetTickPeriod(gameType_)), owner(owner_) {}

NetRootObject* GameServer::createRoot() { return new MyRootObject(); }

double GameServer::getNetTickPeriod(int32_t gameType) { return gameType >= 2 ? 0.05 : 0.001; }

void GameServer::onConnectionFailed(const std::wstring& reason) {
    NetHost::onConnectionFailed(reason);
    failureText = formatString(L"%s failure: %s", L"SERVER", reason.c_str());
    OQA_LOG(L"%s", failureText.c_str());
}
