#pragma once
// The game's client role: a small message console for system messages, the
// crash traffic recording of the session, the client's view with its
// network statistics.
#include <cstdint>
#include <string>

#include "engine/net/Client.h"

class Context;
class ContextNetManager;
class MessageConsole;
class ReceivedPacket;

class GameClient : public Client {
public:
    // Owned through consoleContext.
    MessageConsole* console = nullptr;
    // Where the network statistics are drawn.
    float statisticsPosition[3] = {0.0f, 0.0f, 0.0f};
    // The matchmaking screen that made the role; may be NULL; not owned.
    ContextNetManager* owner;
    // Its only child is console; owned.
    Context* consoleContext = nullptr;
    // The last refusal as the owner's status console shows it, "" when none.
    std::wstring failureText;

    // The network tick period as for GameServer.
    GameClient(const std::wstring& identity, const std::wstring& playerName, int32_t gameType,
               ContextNetManager* owner, double version);
    // A clean end leaves no crash traffic file behind.
    ~GameClient() override;

    // Restarts the crash recording when the controller asks, then the
    // role, then the console.
    void tick(double time, double delta) override;
    void render() override;
    // Starts the crash recording; the console says where it is connected.
    void onConnect(Node* node, ReceivedPacket* from) override;
    void onDisconnect(Node* node) override;
    // A refusal: the base operation, the reason on the console, then the
    // line "CLIENT failure: <reason>" on the owner's status console unless
    // it repeats the last one (logged each time).
    void onConnectionFailed(const std::wstring& reason) override;
    // A datagram from the master server's address and port goes to the
    // owner (dropped without one); every other to the host's handling.
    void serviceInPacket(Packet* packet) override;

    // The crash trace of the network traffic in the user data folder.
    std::wstring getCrashNetTrafficPath() const;
    // The second local player's client neither records nor deletes the trace.
    bool recordsCrashTraffic() const { return !bSecondaryClient; }
};
