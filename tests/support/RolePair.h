#pragma once
// A server role and a client role of the game in one process, on a bare
// engine with the network service. Payloads travel by hand: deliverToClient
// hands the server's outgoing packet to the client (deliverToServer the
// other way), and join gives the client the state a joining client gets.
// Outside these helpers no role is current.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/net/NetRole.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"

class NetAddress;
class Node;
class ShipPictureServices;
class TempHome;

class RolePair {
public:
    using ServerFactory = std::function<GameServer*()>;
    using ClientFactory = std::function<GameClient*()>;

    struct Options {
        // A log file in a temporary user folder, read with readLog.
        bool bLog = false;
        // With bLog: the temporary folder is also the current folder.
        bool bChangeCurrentFolder = false;
        // Game type of both roles.
        int32_t gameType = 0;
        // Roles of subclasses, for tests that watch them; NULL: the game's own.
        ServerFactory makeServer;
        ClientFactory makeClient;
    };

    Oqa engine{Oqa::BareTag{}};
    // The pictures of the players' ships, which every peer builds.
    std::unique_ptr<ShipPictureServices> shipPictures;
    // Started: its root exists.
    GameServer* server = nullptr;
    // Started, without the world until join.
    GameClient* client = nullptr;

    RolePair();
    explicit RolePair(const Options& options);
    ~RolePair();
    RolePair(const RolePair&) = delete;
    RolePair& operator=(const RolePair&) = delete;

    // What a joining client gets: the server sends what it collected so far
    // to its old peers (none here), the complete state goes to the client,
    // then the root object hears of the new player and what it sent goes to
    // the client too. True when the client took both.
    bool join();
    // The server's outgoing packet to the client, then the server's packet is
    // emptied. True when the client took it without rejecting it.
    bool deliverToClient();
    // The client's outgoing packet to the server, the same way.
    bool deliverToServer();
    // Hands a written packet (its first `length` bytes; negative: all) to a
    // role as a payload from its peer. True when the role took it.
    static bool deliver(const Packet& written, NetRole* receiver, int32_t length = -1);
    // A reading copy of a written packet's first `length` bytes (negative: all).
    static std::unique_ptr<Packet> copyForReading(const Packet& written, int32_t length = -1);

    // Gives the role its own connection on the emulated localhost (ports 1,
    // 2, ... in order), as a game's set-up does before starting a role.
    static void attachConnection(NetHost* role);

    // A peer node of the host, owned by it (the host deletes it when it
    // drops the peer), as the handshake would have made it.
    static Node* makeNode(NetHost* host, uint32_t uid, const std::wstring& name, const NetAddress& address);

    // Runs fn with the role current.
    template <class Fn>
    static void as(NetRole* role, Fn fn) {
        RoleScope scope(role);
        fn();
    }

    // Both roles register the same UIDs, each with objects of the same class.
    static testing::AssertionResult sameObjectMaps(const NetRole& a, const NetRole& b);

    // The log so far (needs Options::bLog).
    std::string readLog() const;
    // The temporary user folder (needs Options::bLog).
    const TempHome* getHome() const { return home.get(); }

protected:
    // For a fixture that installs the engine's services itself before any
    // role exists: the log (with Options::bLog) and the network service, no
    // stand-in pictures; startRoles makes the roles.
    struct DeferRoles {};
    RolePair(const Options& options, DeferRoles);
    // The server started, then the client started towards it (not joined).
    void startRoles(const Options& options);

private:
    std::unique_ptr<TempHome> home;
};

// Whether the current role is a server: code that runs on every peer keeps
// what it made on the server's pass.
inline bool onServerNow() { return NetRole::getCurrent()->isServer(); }
