#include "game/session/GameServer.h"

#include "game/session/MyRootObject.h"

GameServer::GameServer(const std::wstring& identity_, const std::wstring& playerName_, int32_t gameType_,
                       int32_t maxClients, OqaBase* owner_, double version_)
    : Server(identity_, playerName_, gameType_, maxClients, version_, getNetTickPeriod(gameType_)), owner(owner_) {}

NetRootObject* GameServer::createRoot() { return new MyRootObject(); }

double GameServer::getNetTickPeriod(int32_t gameType) { return gameType >= 2 ? 0.05 : 0.001; }
