#pragma once
// A bare engine for network tests: a log in a temporary user folder, the
// language service, a time keeper on a clock the test moves, and the network
// service (localhost emulated unless told otherwise). `frame` advances the
// clock and the engine's frame time together, as the main loop would.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/TimeKeeper.h"
#include "engine/net/OqaNetwork.h"
#include "support/FakeClock.h"
#include "support/LanguageRig.h"

class GameClient;
class GameServer;
class NetAddress;

class NetworkRig {
public:
    FakeClock clock;
    LanguageRig rig;
    TimeKeeper* timeKeeper = nullptr;
    OqaNetwork* network = nullptr;

    explicit NetworkRig(bool bEmulateLocalhost = true);
    ~NetworkRig();
    NetworkRig(const NetworkRig&) = delete;
    NetworkRig& operator=(const NetworkRig&) = delete;

    Oqa& engine() { return rig.engine(); }
    // The time keeper's seconds.
    double now() const;
    // Moves the clock (and the frame time) on by the seconds.
    void advance(double seconds);
    std::string logText() const { return rig.logged.logText(); }
    bool logHas(const std::string& text) const { return logText().find(text) != std::string::npos; }
};

// The network game type the tests play, and its network tick in seconds.
constexpr int32_t kGameType = 2;
constexpr double kFrame = 0.05;

// A game server ("Host", four players) and a game client ("Guest") of the
// game type, each on its own connection at the address, the client started
// towards the server. No role is current afterwards.
struct LocalGameRoles {
    std::unique_ptr<GameServer> server;
    std::unique_ptr<GameClient> client;

    LocalGameRoles(const NetAddress& local, int32_t gameType);
    ~LocalGameRoles();
    LocalGameRoles(const LocalGameRoles&) = delete;
    LocalGameRoles& operator=(const LocalGameRoles&) = delete;
};

// The controls of the client's own player, once it has one, as a player's
// client sends them every network tick (the server then counts it as
// playing).
void sendControls(GameClient* client);
