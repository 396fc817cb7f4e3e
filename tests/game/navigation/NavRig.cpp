/*
 * Builds the same objects on a server and a client and steps both together. The constructor
 * registers a probe object and installs a hook; onBoth() stores a builder and calls the probe,
 * whose handler runs the builder on the server at once and on the client when the packet is
 * delivered. Watched objects are kept as UIDs, by which frame() finds them on either side.
 * RolePair::as makes one side current for each step. The hook and THEROLE are shared by the whole
 * process, so only one rig can be in use at a time.
 */
#include "game/navigation/NavRig.h"

#include <gtest/gtest.h>

#include "engine/gfx/Camera.h"
#include "engine/net/NetConnection.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/level/EditorLevel.h"

NavRig::NavRig() {
    RolePair::as(pair.server, [&] {
        probe = new ProbeObject();
        pair.server->registerObject(probe, 0);
    });
    EXPECT_TRUE(pair.deliverToClient());
    ProbeObject::handlerHook = [this](ProbeObject*, int, int32_t) {
        if (pendingBuild) pendingBuild();
    };
}

NavRig::~NavRig() {
    // The hook captured this rig, so it is cleared before anything else goes; a later probe call
    // would otherwise reach a destroyed object.
    ProbeObject::handlerHook = nullptr;
    // Each side's scenery level goes before the roles, its layers left as they are.
    for (NetRole* role : {static_cast<NetRole*>(pair.server), static_cast<NetRole*>(pair.client)})
        RolePair::as(role, [] {
            if (GameController* controller = GameController::getCurrent()) controller->getSceneryLoader().release();
        });
    THEROLE = nullptr;
    late.clear();
}

void NavRig::onBoth(const std::function<void()>& build) {
    pendingBuild = build;
    RolePair::as(pair.server, [&] { probe->probe(3, 0); });
    EXPECT_TRUE(pair.deliverToClient());
    // Builders capture locals of the test by reference; dropping the builder keeps a later probe
    // call from running it again.
    pendingBuild = nullptr;
}

void NavRig::onServer(const std::function<void()>& fn) {
    RolePair::as(pair.server, fn);
    EXPECT_TRUE(pair.deliverToClient());
}

void NavRig::lookAt(Vector point) {
    for (NetRole* role : {static_cast<NetRole*>(pair.server), static_cast<NetRole*>(pair.client)})
        RolePair::as(role, [&] {
            GameController* controller = GameController::getCurrent();
            // The level is made on the first call for each role and reused afterwards, so later
            // calls only move the camera.
            if (!controller->getSceneryLoader().getLevel()) controller->getSceneryLoader().setLevel(new EditorLevel());
            controller->getSceneryLoader().getLevel()->pCamera->target = point;
        });
}

GameClient* NavRig::joinLate() {
    // A role becomes current when it is made; none is outside the helpers.
    late.emplace_back(new GameClient(L"QV5demo", L"Late", 0, nullptr, 5.05));
    GameClient* joiner = late.back().get();
    RolePair::attachConnection(joiner);
    joiner->start(pair.server->connection->address);
    THEROLE = nullptr;
    // The joiner gets the full state in a packet of its own, delivered straight to it; the pair's
    // client sees nothing of this.
    Packet state(PACKET_NETWORK, NetRole::OUTPACKETSIZE);
    pair.server->writeFullState(&state);
    EXPECT_TRUE(RolePair::deliver(state, joiner));
    return joiner;
}

void NavRig::watch(OqaBase* serverObject) { watched.push_back(serverObject->objectUID); }

void NavRig::frame(double dt) {
    time += dt;
    RolePair::as(pair.server, [&] {
        // Looked up anew in each frame, so an object deleted since the last one is skipped instead
        // of being ticked through a stale pointer.
        for (int32_t uid : watched)
            if (OqaBase* o = pair.server->lookupObject(uid)) o->tick(time, dt);
    });
    EXPECT_TRUE(pair.deliverToClient());
    RolePair::as(pair.client, [&] {
        for (int32_t uid : watched)
            if (OqaBase* o = pair.client->lookupObject(uid)) o->tick(time, dt);
    });
}
