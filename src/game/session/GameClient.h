#pragma once
// The game's client role.
#include <cstdint>
#include <string>

#include "engine/net/Client.h"

class GameClient : public Client {
public:
    // The object that owns the role.
    OqaBase* owner;

    // The network tick period as for GameServer.
    GameClient(const std::wstring& identity, const std::wstring& playerName, int32_t gameType, OqaBase* owner,
               double version);
};
