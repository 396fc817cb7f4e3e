#include "game/session/GameClient.h"

#include "engine/core/Logger.h"
#include "game/session/GameServer.h"
#include "platform/WideText.h"

GameClient::GameClient(const std::wstring& identity_, const std::wstring& playerName_, int32_t gameType_,
                       OqaBase* owner_, double version_)
    : Client(identity_, playerName_, gameType_, version_, GameServer::getNetTickPeriod(gameType_)), owner(owner_) {}

void GameClient::onConnectionFailed(const std::wstring& reason) {
    Client::onConnectionFailed(reason);
    failureText = formatString(L"%s failure: %s", L"CLIENT", reason.c_str());
    OQA_LOG(L"%s", failureText.c_str());
}
