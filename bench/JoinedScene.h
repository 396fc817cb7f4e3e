#pragma once
// A game in the bench window: a server and a client joined over the emulated
// localhost, the engine's clock advanced by a fixed frame and the client's
// frames drawn and waited for. The derived scene calls join() from its
// constructor (so that its own step() runs while joining) and then builds
// what it measures; ready() once joined the stage is there.
#include <memory>

#include "MenuBenchScene.h"

class GameClient;
class GameController;
class GameServer;
class NetRole;
class TimeKeeper;

class JoinedScene : public MenuBenchScene {
public:
    // The engine's frame the benches advance by, in seconds.
    static constexpr double kFrame = 0.02;

    std::unique_ptr<GameServer> server;
    std::unique_ptr<GameClient> client;
    // The sound groups' pick of their next sound reads the engine's clock.
    std::unique_ptr<TimeKeeper> timeKeeper;
    // Only for ready(): the frames are the client's own.
    Context* stage = nullptr;
    double time = 0.0;
    bool bJoined = false;

    JoinedScene();
    ~JoinedScene();

    // The role's game controller, null before it has one.
    static GameController* controllerOf(NetRole* role);
    GameController* gs() const;
    GameController* gc() const;

    void advanceClock();
    void tickServer();
    void tickClient();
    // One frame of the clock, the server's tick, then the client's.
    virtual void step();
    // The client's frame drawn, the rasteriser waited for.
    virtual void drawClient();

protected:
    // Starts the server (reset, no story or planet start) and the client,
    // stepping until the client has the controller; no-op without a window.
    void join();
    Context* screen() const override { return stage; }
};
