/*
 * Runs a server and a client in one process and moves both by the same fixed frame. join() sets up
 * the clock, network, server and client in that order, then steps until the client has a
 * controller. Each step advances the clock before the server ticks and the client after it.
 * THEROLE is shared by both roles, so it is cleared after every tick and draw.
 */
#include "JoinedScene.h"

#include <GL/gl.h>

#include "engine/core/TimeKeeper.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/gfx/Context.h"
#include "engine/net/NetConnection.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/ControllerState.h"
#include "platform/NetAddress.h"

JoinedScene::JoinedScene() = default;

JoinedScene::~JoinedScene() {
    // Both roles go while the network and the clock still exist, and the engine's raw pointer to
    // the clock is cleared before its owner frees it.
    THEROLE = nullptr;
    client.reset();
    server.reset();
    delete stage;
    delete engine.pNetwork;
    engine.pNetwork = nullptr;
    engine.pTimeKeeper = nullptr;
    timeKeeper.reset();
}

// A null role, a null root and a root of another type all give null, since dynamic_cast passes
// null through.
GameController* JoinedScene::controllerOf(NetRole* role) {
    auto* root = dynamic_cast<MyRootObject*>(role ? role->root : nullptr);
    return root ? root->gameController.get() : nullptr;
}

GameController* JoinedScene::gs() const { return controllerOf(server.get()); }

GameController* JoinedScene::gc() const { return controllerOf(client.get()); }

void JoinedScene::join() {
    if (!bWindow) return;
    timeKeeper = std::make_unique<TimeKeeper>();
    engine.pTimeKeeper = timeKeeper.get();
    engine.pNetwork = new OqaNetwork();
    RuntimeClassManager::getInstance()->buildClassArray();
    server = std::make_unique<GameServer>(L"QV5demo", L"Host", 0, 4, nullptr, 5.05);
    server->connection = new NetConnection(NetAddress(L"localhost", 0));
    server->bOwnsConnection = true;
    server->start();
    // No story or planet start: the scene starts what it measures by hand.
    if (GameController* controller = gs()) {
        RoleScope scope(server.get());
        controller->gotoState(GC_RESET, 0);
    }
    client = std::make_unique<GameClient>(L"QV5demo", L"Guest", 0, nullptr, 5.05);
    client->connection = new NetConnection(NetAddress(L"localhost", 0));
    client->bOwnsConnection = true;
    client->start(server->connection->address);
    THEROLE = nullptr;
    // Gives up after 300 frames, 6 s of game time at 0.02 s each. The stage is made even then, so
    // callers must test bJoined as well.
    for (int i = 0; i < 300 && !bJoined; ++i) {
        step();
        bJoined = gc() != nullptr;
    }
    stage = new Context();
}

bool JoinedScene::joinAtHighDetail() {
    if (!bWindow) return false;
    global->config.detailLevel = 1;
    join();
    return bJoined;
}

void JoinedScene::advanceClock() {
    ++engine.frameCount;
    engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
    engine.frameLimiter.frameTime += kFrame;
    time += kFrame;
}

void JoinedScene::tickServer() {
    server->tick(time, kFrame);
    THEROLE = nullptr;
}

void JoinedScene::tickClient() {
    client->tick(time, kFrame);
    THEROLE = nullptr;
}

void JoinedScene::step() {
    advanceClock();
    tickServer();
    tickClient();
}

void JoinedScene::drawClient() {
    graphics->setInitialFrameRenderState();
    graphics->clearDevice(0xFF000000u);
    graphics->resetWorldTransform();
    {
        RoleScope scope(client.get());
        client->render();
    }
    THEROLE = nullptr;
    // The last gathered batch belongs to this frame.
    graphics->finishDrawing();
    // Waits only for commands already issued, so it must follow finishDrawing().
    glFinish();
}
