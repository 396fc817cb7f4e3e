// The camera on a scenery level's rail: braking for a stop node while the
// wave is fought, going on once it is over, a segment of no length, and the
// end of a wave at the next wave's stretch. The level is built in memory on
// both roles.
#include "game/controller/GameController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "game/waves/Wave.h"
#include "support/GameRig.h"
#include "support/StubWave.h"

namespace {

// A wave whose end test answers what the test says.
class HeldWave : public Wave {
    OQA_DECLARE_CLASS();

public:
    static bool bFinished;
    bool isFinished() override { return bFinished; }
};
bool HeldWave::bFinished = false;

}  // namespace

OQA_IMPLEMENT_CLASS_ID(HeldWave, 0x5eed3103, OQA_PARENT(Wave), OQA_LINK_FACTORY(HeldWave))

namespace {

struct Node {
    float x, y;
    int32_t type;
    float speed, acceleration;
};

// The same level on both roles, owned by their controllers; the camera at
// the first node at cruise speed. The server plays a wave of HeldWave.
void buildRail(GameRig& rig, const std::vector<Node>& nodes) {
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
        RolePair::as(role, [&] {
            GameController* gc = GameRig::controllerOf(role);
            auto* level = new EditorLevel();
            level->local_buildLevelStructure();
            for (const Node& n : nodes) {
                auto* node = new EditorCameraRailNode();
                node->position = Vector(n.x, n.y, 0.0f);
                node->nodeType = n.type;
                node->cameraSpeed = n.speed;
                node->cameraAcceleration = n.acceleration;
                node->updateVisuals();
                level->cameraRailNodeList->appendChild(node);
            }
            level->numberCameraRail();
            gc->getSceneryLoader().take(level);
            gc->getCameraRail().node = 0;
            gc->getCameraRail().segmentDistance = gc->getCameraRail().distance = 0.0f;
            gc->getCameraRail().speed = gc->getCameraRail().targetSpeed = nodes[0].speed;
            gc->getCameraRail().acceleration = nodes[0].acceleration;
            gc->getCameraRail().bStopping = false;
        });
    }
    GameController* gc = GameRig::controllerOf(rig.server);
    gc->setCurrentWave(new HeldWave());
    gc->state = 7;
}

template <class Pred>
bool stepUntil(GameRig& rig, Pred pred, int maxFrames) {
    for (int i = 0; i < maxFrames; i++) {
        if (pred()) return true;
        rig.step();
    }
    return pred();
}

}  // namespace

TEST(CameraRail, BrakesForAStopWhileTheWaveIsFoughtAndGoesOnWhenItIsOver) {
    HeldWave::bFinished = false;
    GameRig rig;
    // Cruise 100, acceleration 50: braking takes 100 units.
    buildRail(rig, {{0, 0, 2, 100, 50}, {0, 1000, 1, 100, 50}, {0, 2000, 2, 100, 50}});
    GameController* server = GameRig::controllerOf(rig.server);
    GameController* client = GameRig::controllerOf(rig.client);
    ASSERT_TRUE(stepUntil(
        rig, [&] { return server->getCameraRail().bStopping; }, 1000));
    EXPECT_GT(server->getCameraRail().segmentDistance, 900.0f);
    EXPECT_LT(server->getCameraRail().segmentDistance, 905.0f);
    ASSERT_TRUE(stepUntil(
        rig, [&] { return server->getCameraRail().speed == 0.0f; }, 1000));
    rig.step(20);
    // At rest near the stop, at most 1 unit past it.
    EXPECT_EQ(server->getCameraRail().node, 0);
    EXPECT_GT(server->getCameraRail().segmentDistance, 990.0f);
    EXPECT_LE(server->getCameraRail().segmentDistance, 1001.0f);
    EXPECT_TRUE(client->getCameraRail().bStopping);
    EXPECT_EQ(client->getCameraRail().speed, 0.0f);
    EXPECT_NEAR(client->getCameraRail().segmentDistance, server->getCameraRail().segmentDistance, 2.0f);
    const Vector look = server->getSceneryLoader().getLevel()->getLookPoint();
    EXPECT_NEAR(look.y, server->getCameraRail().segmentDistance, 0.01f);

    // The wave is over: the camera goes on at cruise speed past the stop.
    HeldWave::bFinished = true;
    ASSERT_TRUE(stepUntil(
        rig, [&] { return server->getCameraRail().node == 1 && client->getCameraRail().node == 1; }, 200));
    EXPECT_FALSE(server->getCameraRail().bStopping);
    EXPECT_FALSE(client->getCameraRail().bStopping);
    EXPECT_EQ(server->getCameraRail().speed, 100.0f);
}

TEST(CameraRail, OutsidePlayTheCameraPassesStopNodes) {
    HeldWave::bFinished = false;
    GameRig rig;
    buildRail(rig, {{0, 0, 2, 100, 50}, {0, 100, 1, 100, 50}, {0, 300, 2, 100, 50}});
    GameController* server = GameRig::controllerOf(rig.server);
    server->state = 9;
    ASSERT_TRUE(stepUntil(
        rig, [&] { return server->getCameraRail().node == 1; }, 200));
    EXPECT_FALSE(server->getCameraRail().bStopping);
}

TEST(CameraRail, ASegmentOfNoLengthKeepsTheCameraOnItsPoint) {
    HeldWave::bFinished = true;
    GameRig rig;
    buildRail(rig, {{100, 50, 2, 100, 50}, {100, 50, 0, 100, 50}, {300, 50, 0, 100, 50}, {500, 50, 2, 100, 50}});
    GameController* server = GameRig::controllerOf(rig.server);
    server->state = 9;
    rig.step();
    for (GameController* gc : {server, GameRig::controllerOf(rig.client)}) {
        const Vector look = gc->getSceneryLoader().getLevel()->getLookPoint();
        EXPECT_TRUE(std::isfinite(look.x) && std::isfinite(look.y));
        EXPECT_FLOAT_EQ(look.x, 100.0f);
        EXPECT_FLOAT_EQ(look.y, 50.0f);
    }
    // The empty segment is passed at once, then the camera moves on.
    ASSERT_TRUE(stepUntil(
        rig, [&] { return server->getCameraRail().node == 1; }, 3));
    rig.step(10);
    const Vector look = server->getSceneryLoader().getLevel()->getLookPoint();
    EXPECT_GT(look.x, 100.0f);
    EXPECT_LT(look.x, 300.0f);
    EXPECT_FLOAT_EQ(look.y, 50.0f);
}

TEST(CameraRail, AFinishedWaveEndsWhenTheCameraReachesTheNextStretch) {
    StubWave::Table table(1);
    HeldWave::bFinished = true;
    GameRig rig;
    buildRail(rig, {{0, 0, 2, 100, 50}, {0, 200, 0, 100, 50}, {0, 400, 2, 100, 50}, {0, 600, 0, 100, 50}});
    GameController* server = GameRig::controllerOf(rig.server);
    server->setWaveInPlanet(0);
    ASSERT_TRUE(stepUntil(rig, [&] { return server->state != 7; }, 1000));
    EXPECT_EQ(server->state, 8);
    EXPECT_EQ(server->getCameraRail().node, 2);
    EXPECT_GT(rig.time, 3.9);
}
