#pragma once
// Navigation programs on a server and a joined client in one process. A
// program is built inside one call that runs on both peers, as a wave
// builds its formations, so every object has a twin under the same UID.
// A frame ticks the server's navigators, hands its packet to the client and
// ticks the client's, so both see every command change in the same frame.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/rpc/RPC.h"
#include "engine/net/NetRole.h"
#include "game/navigation/Navigator.h"
#include "support/ProbeObject.h"
#include "game/framework/CreateInOrder.h"
#include "support/GameRig.h"

class NavRig {
public:
    GameRig pair;
    // The object whose every-peer call runs the builders.
    ProbeObject* probe = nullptr;

    NavRig();
    ~NavRig();
    NavRig(const NavRig&) = delete;
    NavRig& operator=(const NavRig&) = delete;

    // Runs build inside one call on the server and on the client, then
    // hands the server's packet over.
    void onBoth(const std::function<void()>& build);
    // Runs fn on the server as its own code (outside any call), then hands
    // the packet over.
    void onServer(const std::function<void()>& fn);

    // The creation order without a parent, inside onBoth.
    template <class T, class Construct>
    static T* create(Construct construct) {
        return createInOrder(new T(), nullptr, construct);
    }

    // The client's object under the server object's UID.
    template <class T>
    T* twin(T* serverObject) const {
        return static_cast<T*>(pair.client->lookupObject(serverObject->objectUID));
    }
    // The server's object under the UID.
    template <class T>
    T* onServerSide(T* clientObject) const {
        return static_cast<T*>(pair.server->lookupObject(clientObject->objectUID));
    }

    // A client that joins now: it takes the server's full state. The rig
    // keeps it; frame() does not tick it.
    GameClient* joinLate();

    // One frame of dt: the server's navigators, the packet, the client's.
    // The navigators are those the builders recorded with watch().
    void frame(double dt);
    // The navigator is ticked by frame() on both peers.
    void watch(Navigator* serverNavigator);

    double time = 0.0;

private:
    std::vector<std::unique_ptr<GameClient>> late;
    std::vector<int32_t> watched;
    std::function<void()> pendingBuild;
};
