#pragma once
// The game's server role.
#include <cstdint>
#include <string>

#include "engine/net/Server.h"

class GameServer : public Server {
public:
    // The screen that owns the role.
    OqaBase* owner;
    // The last refusal as the owner's status console shows it, "" when none.
    std::wstring failureText;

    // Network games (type 2 and up) tick the network every 0.05 s, games on
    // one machine every 0.001 s.
    GameServer(const std::wstring& identity, const std::wstring& playerName, int32_t gameType, int32_t maxClients,
               OqaBase* owner, double version);

    // A new MyRootObject.
    NetRootObject* createRoot() override;
    // Outside release mode, while F3 is held: the server's tree and statistics.
    void render() override;
    // The base, then in an internet game with an owner: "Inviting more players...".
    void onDisconnect(Node* node) override;

    static double getNetTickPeriod(int32_t gameType);

    // A refusal: the base operation, then the line "SERVER failure: <reason>"
    // for the owner's status console (logged as well).
    void onConnectionFailed(const std::wstring& reason) override;
};
