/*
 * Checks the camera rail of a level and the cameras that move with it. Nodes are appended to the
 * level's rail list and then numbered, which gives them a rail index, a running distance and a
 * segment length. The position and projection tests build on those distances and convert between a
 * distance along the rail and a point in the level. The layer tests set one camera position and
 * read back the scaled eye of the layers. The last test builds the same rail on the server and the
 * client and expects the two worlds to stay in lock step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gfx/Camera.h"
#include "fx/ContextBlender.h"
#include "game/controller/GameController.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "support/GameRig.h"
#include "support/LoggedEngine.h"

namespace {

// In the expected results a node of type 2 starts the next rail, while types 0 and 1 carry on the
// current one.
struct NodeSpec {
    float x;
    float y;
    int32_t type;
};

// A level built in memory with a rail through the nodes, numbered as after loading.
std::vector<EditorCameraRailNode*> buildRail(EditorLevel& level, const std::vector<NodeSpec>& specs) {
    // The structure has to be built before the loop, which appends to the level's
    // cameraRailNodeList.
    level.local_buildLevelStructure();
    std::vector<EditorCameraRailNode*> nodes;
    for (const NodeSpec& s : specs) {
        EditorCameraRailNode* node = new EditorCameraRailNode();
        node->position = Vector(s.x, s.y, 0.0f);
        node->nodeType = s.type;
        level.cameraRailNodeList->appendChild(node);
        nodes.push_back(node);
    }
    // Comes after the last append, because indices, distances and segment lengths depend on the
    // complete list. The returned pointers are borrowed from the level.
    level.netPostReplicate();
    return nodes;
}

}  // namespace

TEST(EditorCameraRailNode, AccelerationDistance) {
    LoggedEngine logged;
    struct Case {
        float speed;
        float acceleration;
        float distance;
    };
    // The distance is speed squared over twice the acceleration: 25 x 25 / 50 = 12.5 and 100 x 100
    // / 100 = 100. Zero and negative accelerations give 0 instead of a division.
    const Case cases[] = {
        {25.0f, 25.0f, 12.5f},
        {100.0f, 50.0f, 100.0f},
        {100.0f, 0.0f, 0.0f},  // no acceleration brakes over nothing
        {100.0f, -5.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EditorCameraRailNode node;
        node.cameraSpeed = c.speed;
        node.cameraAcceleration = c.acceleration;
        EXPECT_FLOAT_EQ(node.getAccelerationDistance(), c.distance) << c.speed << " " << c.acceleration;
    }
    EditorCameraRailNode defaults;
    EXPECT_EQ(defaults.cameraSpeed, 25.0f);
    EXPECT_EQ(defaults.directionOfTravel, -999.0f);
    EXPECT_EQ(defaults.getRuntimeClass()->classID, 0x1d0b6cbeu);
}

TEST(EditorLevel, NumbersAndMeasuresTheRail) {
    LoggedEngine logged;
    EditorLevel level;
    std::vector<EditorCameraRailNode*> n = buildRail(level, {{0, 0, 0}, {100, 0, 2}, {250, 0, 0}, {400, 0, 2}});
    // Numbering starts at -1, so a node ahead of the first type 2 node belongs to no rail; the
    // type 2 nodes at 100 and 400 open rails 0 and 1.
    const int32_t rails[] = {-1, 0, 0, 1};
    const float distances[] = {0.0f, 100.0f, 250.0f, 400.0f};
    // A segment reaches to the next node even across a change of rail, as from 250 to 400; the
    // last node has none and keeps 0.
    const float lengths[] = {100.0f, 150.0f, 150.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(n[i]->nodeIndex, i);
        EXPECT_EQ(n[i]->railIndex, rails[i]) << i;
        EXPECT_FLOAT_EQ(n[i]->railDistance, distances[i]) << i;
        EXPECT_FLOAT_EQ(n[i]->segmentLength, lengths[i]) << i;
    }
    // The search gives the first node with the index, and the last node of the list when the index
    // is beyond the rails there are.
    EXPECT_EQ(level.findCameraRailNode(-1), n[0]);
    EXPECT_EQ(level.findCameraRailNode(1), n[3]);
    EXPECT_EQ(level.findCameraRailNode(5), n[3]);
}

TEST(EditorLevel, RailPositionsAndProjection) {
    LoggedEngine logged;
    EditorLevel level;
    // Two segments of 100 meeting at a right angle, 200 in all. Distance 150 is therefore 50 into
    // the second one, and distances outside 0 to 200 stop at the ends.
    buildRail(level, {{0, 0, 2}, {100, 0, 0}, {100, 100, 0}});
    struct Case {
        float distance;
        Vector expected;
    };
    const Case cases[] = {
        {-5.0f, {0.0f, 0.0f}}, {0.0f, {0.0f, 0.0f}},      {50.0f, {50.0f, 0.0f}},
        {150.0f, {100.0f, 50.0f}}, {1000.0f, {100.0f, 100.0f}},
    };
    for (const Case& c : cases) EXPECT_EQ(level.getCameraRailPosition(c.distance), c.expected) << c.distance;

    EXPECT_FLOAT_EQ(level.projectOntoCameraRail(Vector(500.0f, 500.0f)), 200.0f);  // past the end
    EXPECT_FLOAT_EQ(level.projectOntoCameraRail(Vector(30.0f, 10.0f)), 30.0f);
    // Equally near both segments: the later one wins.
    EXPECT_FLOAT_EQ(level.projectOntoCameraRail(Vector(90.0f, 10.0f)), 110.0f);

    // Without nodes the queries fall back to the origin, 0 and null.
    EditorLevel empty;
    empty.local_buildLevelStructure();
    EXPECT_EQ(empty.getCameraRailPosition(10.0f), Vector());
    EXPECT_EQ(empty.projectOntoCameraRail(Vector(1.0f, 1.0f)), 0.0f);
    EXPECT_EQ(empty.findCameraRailNode(0), nullptr);
}

TEST(EditorLevel, ZeroLengthSegmentKeepsNoDirection) {
    LoggedEngine logged;
    EditorLevel level;
    // The first two nodes coincide, so their segment has length 0 and normalising its direction
    // would divide by zero. Distance 40 falls wholly in the second segment, giving x = 10 + 40.
    buildRail(level, {{10, 20, 2}, {10, 20, 0}, {110, 20, 0}});
    const Vector at = level.getCameraRailPosition(40.0f);
    EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y));
    EXPECT_EQ(at, Vector(50.0f, 20.0f));
    EXPECT_EQ(level.getCameraRailPosition(0.0f), Vector(10.0f, 20.0f));
    EXPECT_FLOAT_EQ(level.projectOntoCameraRail(Vector(10.0f, 25.0f)), 0.0f);
}

TEST(EditorLevel, LayerCamerasFollowTheirScaling) {
    LoggedEngine logged;
    EditorLevel level;
    level.local_buildLevelStructure();
    level.setCameraPosition(100.0f, -30.0f, -500.0f);
    struct Case {
        int layer;
        Vector eye;
    };
    // Only x and y are scaled, by 0.5 for the rear parallax layer and by 2 for the front one; z is
    // the same for all four layers.
    const Case cases[] = {
        {EditorLevel::LAYER_REARPARALLAX, {50.0f, -15.0f, -500.0f}},
        {EditorLevel::LAYER_REAR, {100.0f, -30.0f, -500.0f}},
        {EditorLevel::LAYER_FRONT, {100.0f, -30.0f, -500.0f}},
        {EditorLevel::LAYER_FRONTPARALLAX, {200.0f, -60.0f, -500.0f}},
    };
    for (const Case& c : cases) {
        Camera* camera = level.layers[c.layer]->pCamera;
        EXPECT_EQ(camera->eye, c.eye) << c.layer;
        EXPECT_EQ(camera->target.x, c.eye.x);
        EXPECT_EQ(camera->target.y, c.eye.y);
        EXPECT_FALSE(camera->bSnapToPixels);
    }
    EXPECT_EQ(level.pCamera->eye, Vector(100.0f, -30.0f, -500.0f));
    EXPECT_EQ(level.getLookPoint().x, 100.0f);
    // A layer saved with scaling 0 stands still.
    level.layers[EditorLevel::LAYER_REAR]->parallaxScaling = Vector(0.0f, 0.0f, 1.0f);
    level.setCameraPosition(300.0f, 300.0f, -400.0f);
    EXPECT_EQ(level.layers[EditorLevel::LAYER_REAR]->pCamera->eye, Vector(0.0f, 0.0f, -400.0f));
}

TEST(EditorLevel, RailBuiltOnBothRolesLeavesTheWorldsEqual) {
    GameRig rig;
    EditorCameraRailNode* found[2] = {nullptr, nullptr};
    NetRole* roles[2] = {rig.server, rig.client};
    for (int i = 0; i < 2; ++i) {
        RolePair::as(roles[i], [&] {
            GameController* controller = GameRig::controllerOf(roles[i]);
            // A failed ASSERT_NE returns from the lambda and not from the test, which leaves
            // found[i] null.
            ASSERT_NE(controller, nullptr);
            // The roll is set on the playfield camera before the level's camera is placed, since
            // the layer cameras are expected to show the same roll afterwards.
            controller->getPlayfieldBlender()->pCamera->roll = 0.25f;
            controller->getSceneryLoader().setLevel(new EditorLevel());
            buildRail(*controller->getSceneryLoader().getLevel(), {{0, 0, 2}, {0, 400, 1}, {300, 400, 2}});
            found[i] = controller->getSceneryLoader().getLevel()->findCameraRailNode(1);
            controller->getSceneryLoader().getLevel()->setCameraPosition(0.0f, 100.0f, -400.0f);
            EXPECT_EQ(controller->getSceneryLoader().getLevel()->layers[EditorLevel::LAYER_FRONT]->pCamera->roll,
                      0.25f);
        });
    }
    ASSERT_NE(found[0], nullptr);
    EXPECT_EQ(found[0]->position, Vector(300.0f, 400.0f));
    EXPECT_EQ(found[1]->position, found[0]->position);
    // The second type 2 node closes legs of 400 and 300, hence 700.
    EXPECT_FLOAT_EQ(found[1]->railDistance, 700.0f);
    rig.step(3);
    EXPECT_TRUE(rig.inLockStep());
}
