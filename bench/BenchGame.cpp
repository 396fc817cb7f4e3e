/*
 * Builds a running game that a benchmark can tick: network, server, then a controller under the
 * server's root object. THEROLE stays set to the server after construction, so what a benchmark
 * creates next is created in that role.
 */
#include "BenchGame.h"

#include "engine/core/ResourceManager.h"
#include "engine/net/NetConnection.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "platform/NetAddress.h"

BenchGame::BenchGame() {
    engine.pNetwork = new OqaNetwork();
    server = new GameServer(L"QV5demo", L"Host", 0, 4, nullptr, 5.05);
    server->connection = new NetConnection(NetAddress(L"localhost", 0));
    server->bOwnsConnection = true;
    server->start();
    THEROLE = server;
    MyRootObject* root = static_cast<MyRootObject*>(server->root);
    controller = createInOrder(new GameController(), root, [](GameController*) {});
    root->gameController.set(controller);
    // Left, top, right, bottom: 800 units wide and 480 high, with the origin at the centre and y
    // upwards.
    const float rect[4] = {-400.0f, 240.0f, 400.0f, -240.0f};
    controller->getView().setVisibleRect(rect);
}

BenchGame::~BenchGame() {
    THEROLE = nullptr;
    delete server;
    // Cleared as well as deleted, since the engine, a member, is destroyed only after this body.
    delete engine.pNetwork;
    engine.pNetwork = nullptr;
    delete engine.pResourceManager;
    engine.pResourceManager = nullptr;
}

GameObject* BenchGame::add(float r, float x, float y) {
    GameObject* object = createInOrder(new GameObject(), controller, [](GameObject*) {});
    CollisionCircle::create(object, Vector(0.0f, 0.0f), r);
    GameObjectSetPositionRPC::send(object, Vector(x, y));
    // Drops whatever the set-up queued for sending, so it does not add to the measured frames.
    server->clearOutgoing();
    return object;
}
