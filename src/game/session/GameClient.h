#pragma once
// The game's client role.
#include <cstdint>
#include <string>

#include "engine/net/Client.h"

class GameClient : public Client {
public:
    // The object that owns the role.
    OqaBase* owner;
    // The last refusal as the owner's status console shows it, "" when none.
    std::wstring failureText;

    // The network tick period as for GameServer.
    GameClient(const std::wstring& identity, const std::wstring& playerName, int32_t gameType, OqaBase* owner,
               double version);

    // A refusal: the base operation, then the line "CLIENT failure: <reason>"
    // for the owner's status console (logged as well).
    void onConnectionFailed(const std::wstring& reason) override;
};
