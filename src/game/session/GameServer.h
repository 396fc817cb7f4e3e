#pragma once
// The game's server role.
#include <cstdint>
#include <string>

#include "engine/net/Server.h"

class ContextNetManager;
class ReceivedPacket;

class GameServer : public Server {
public:
    // The matchmaking screen that made the role; may be NULL; not owned.
    ContextNetManager* owner;
    // The last refusal as the owner's status console shows it, "" when none.
    std::wstring failureText;

    // Network games (type 2 and up) tick the network every 0.05 s, games on
    // one machine every 0.001 s.
    GameServer(const std::wstring& identity, const std::wstring& playerName, int32_t gameType, int32_t maxClients,
               ContextNetManager* owner, double version);

    // A new MyRootObject.
    NetRootObject* createRoot() override;
    // Outside release mode, while F3 is held: the server's tree and statistics.
    void render() override;
    // The base, then the owner's next heartbeat within a second.
    void onConnect(Node* node, ReceivedPacket* from) override;
    // The base, then in an internet game with an owner: the next heartbeat
    // within a second and "Inviting more players...".
    void onDisconnect(Node* node) override;
    // A datagram from the master server's address and port goes to the
    // owner (dropped without one); every other to the host's handling.
    void serviceInPacket(Packet* packet) override;
    // The peer's player record has heard from its owner: a socket that
    // only acknowledges what it is sent brings no player.
    bool hasPlayer(Node* node) override;
    // A player record owned by the connection: the owner's calls on it are
    // taken, and mark that its owner was heard.
    bool ownsTarget(OqaBase* target, uint32_t connectionID) override;
    // The connection owns a player record.
    bool hasPlayerRecord(uint32_t connectionID) override;

    static double getNetTickPeriod(int32_t gameType);

    // A refusal: the base operation, then the line "SERVER failure: <reason>"
    // on the owner's status console (logged as well).
    void onConnectionFailed(const std::wstring& reason) override;
};
