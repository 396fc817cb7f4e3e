#include "game/session/GameClient.h"

#include "game/session/GameServer.h"

GameClient::GameClient(const std::wstring& identity_, const std::wstring& playerName_, int32_t gameType_,
                       OqaBase* owner_, double version_)
    : Client(identity_, playerName_, gameType_, version_, GameServer::getNetTickPeriod(gameType_)), owner(owner_) {}
