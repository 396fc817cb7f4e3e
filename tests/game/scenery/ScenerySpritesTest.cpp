// The animated and the bending scenery sprites: the studio-logo default,
// the corona's turn and its Low-detail hiding, the bending lattice's two
// sizes, straight and bent layouts, bend impulses that add up and end
// after 1 / rate, and the B drag that bends only a level being edited.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "app/GodCoronaSkin.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/object/Event.h"
#include "engine/gfx/Quad.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorLevel.h"
#include "game/paths/MeshSkin.h"
#include "game/scenery/SceneryAnimatedQuad.h"
#include "game/scenery/SceneryBendingQuad.h"
#include "support/SessionInput.h"
#include "support/ShipRig.h"
#include "support/TestLevel.h"

namespace {

// The rig with the editor markers, "vantrelle:0" and a 16 x 16 "polyp:0".
struct SpriteWorld {
    ShipRig rig;
    Quad* logo = nullptr;
    Quad* polyp = nullptr;

    SpriteWorld() {
        rig.addFrames(L"editor_icons", 8);
        logo = static_cast<Quad*>(rig.addFrames(L"vantrelle", 1)->skins[0]);
        polyp = static_cast<Quad*>(rig.addFrames(L"polyp", 1)->skins[0]);
        rig.global->config.detailLevel = 1;
    }

    int impulsesOf(const SceneryBendingQuad& sprite) const { return static_cast<int>(sprite.impulses.getChildCount()); }
};

}  // namespace

TEST(SceneryBendingQuad, LatticeBySettingAndTheLogoUntilAPictureIsGiven) {
    SpriteWorld w;
    struct Case {
        int detail;
        int columns, rows;
    };
    const Case cases[] = {{1, 16, 4}, {0, 8, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        w.rig.global->config.detailLevel = c.detail;
        SceneryBendingQuad sprite;
        EXPECT_EQ(sprite.pRefQuad, w.logo);
        sprite.netPostReplicate();
        MeshSkin* mesh = sprite.getMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->_knotsX, c.columns);
        EXPECT_EQ(mesh->_knotsY, c.rows);
        EXPECT_TRUE(sprite.bOwnsSkin);
    }
}

TEST(SceneryBendingQuad, StraightAtZeroBentOtherwise) {
    SpriteWorld w;
    SceneryBendingQuad sprite;
    sprite.pRefQuad = w.polyp;
    sprite.netPostReplicate();
    MeshSkin* mesh = sprite.getMesh();
    // Straight: the top row level, 16 units long.
    EXPECT_FLOAT_EQ(mesh->knotAt(0, 0).y, mesh->knotAt(0, 15).y);
    EXPECT_NEAR(mesh->knotAt(0, 15).x - mesh->knotAt(0, 0).x, 16.0f, 1e-4f);

    // A quarter turn to the left on a circle of radius 16 / (pi / 2): the
    // last column lies across the circle's top, from x = R - 8 to R + 8.
    sprite.baseBendAngle = 1.5707964f;
    sprite.onEdited();
    const Vertex& top = mesh->knotAt(0, 15);
    const Vertex& bottom = mesh->knotAt(3, 15);
    EXPECT_NEAR(top.x, 2.185916f, 1e-3f);
    EXPECT_NEAR(bottom.x, 18.185916f, 1e-3f);
    EXPECT_NEAR(top.y, 10.185916f, 1e-3f);
    EXPECT_NEAR(bottom.y, 10.185916f, 1e-3f);
}

TEST(SceneryBendingQuad, ImpulsesAddUpAndEndAfterOneOverRate) {
    SpriteWorld w;
    SceneryBendingQuad sprite;
    sprite.pRefQuad = w.polyp;
    sprite.netPostReplicate();
    MeshSkin* mesh = sprite.getMesh();

    // One impulse half-way: column 7 of 16 bulges by 1 + 0.4784.
    sprite.addBendImpulse(0.5f, 1.0);
    sprite.tick(0, 0.5);
    EXPECT_NEAR(mesh->scaleA[7], 1.4783864f, 1e-4f);
    EXPECT_NEAR(mesh->offsets[7], 0.0956773f, 1e-5f);
    // A second one at the same place multiplies the bulge.
    sprite.addBendImpulse(0.5f, 1.0);
    static_cast<BendImpulse*>(sprite.impulses.lastChild)->progress = 0.5f;
    sprite.tick(0.5, 0.0);
    EXPECT_NEAR(mesh->scaleA[7], 2.1856262f, 1e-4f);
    EXPECT_EQ(w.impulsesOf(sprite), 2);

    // Rates 2 and 1 from the start: gone after 0.5 s and after 1 s.
    SceneryBendingQuad timed;
    timed.pRefQuad = w.polyp;
    timed.netPostReplicate();
    timed.addBendImpulse(0.5f, 2.0);
    timed.addBendImpulse(0.5f, 1.0);
    timed.tick(0, 0.48);
    EXPECT_EQ(w.impulsesOf(timed), 2);
    timed.tick(0.48, 0.04);
    EXPECT_EQ(w.impulsesOf(timed), 1);
    timed.tick(0.52, 0.46);
    EXPECT_EQ(w.impulsesOf(timed), 1);
    timed.tick(0.98, 0.04);
    EXPECT_EQ(w.impulsesOf(timed), 0);
    // Without impulses the lattice is back to its plain shape.
    EXPECT_FLOAT_EQ(timed.getMesh()->scaleA[7], 1.0f);
}

// A pointer drag with B held turns the bend by the change of direction seen
// from the sprite, wrapped into -pi..pi, and rebuilds the lattice; in a game
// it is scenery the drag must not change.
TEST(SceneryBendingQuad, BDragBendsOnlyWhileEditing) {
    SpriteWorld w;
    SessionInput session{w.rig.user.logged.engine};
    OqaInput* input = session.input.get();
    const struct {
        bool bEditing;
        float before;
        Vector from, to;
        bool bConsumed;
        float after;
        // Last column's top knot, or NaN when not checked.
        float topX, topY;
    } cases[] = {
        {true, 0.0f, {10, 0, 0}, {0, 10, 0}, true, 1.5707964f, 2.185916f, 10.185916f},
        {true, 3.0f, {0, 10, 0}, {-10, 0, 0}, true, -1.7123890f, NAN, NAN},
        {true, -3.0f, {0, 10, 0}, {10, 0, 0}, true, 1.7123890f, NAN, NAN},
        {false, 0.0f, {10, 0, 0}, {0, 10, 0}, false, 0.0f, NAN, NAN},
        {false, 3.0f, {0, 10, 0}, {-10, 0, 0}, false, 3.0f, NAN, NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bEditing << " " << c.before);
        std::unique_ptr<EditingScope> editing;
        std::unique_ptr<EditorLevel> game;
        if (c.bEditing) {
            editing = std::make_unique<EditingScope>();
        } else {
            game = std::make_unique<EditorLevel>();
            game->local_buildLevelStructure();
        }
        EditorLevel* level = c.bEditing ? editing->level : game.get();
        ContextParallaxLayer* front = level->layers[EditorLevel::LAYER_FRONT].get();
        auto* sprite = new SceneryBendingQuad();
        sprite->pRefQuad = w.polyp;
        sprite->netPostReplicate();
        front->appendChild(sprite);
        sprite->baseBendAngle = c.before;
        front->prevPointerPos = c.from;
        front->pointerPos = c.to;
        front->pointerDelta = c.to - c.from;
        std::memset(input->keyState, 0, sizeof input->keyState);
        input->keyState[DIK_B] = 1;
        input->modifierState = 0;

        Event event;
        event.type = EVENT_POINTER_HELD;
        event.target = sprite;
        EXPECT_EQ(sprite->handleEvent(&event), c.bConsumed);
        EXPECT_NEAR(sprite->baseBendAngle, c.after, 1e-5f);
        EXPECT_EQ(sprite->position, Vector());
        EXPECT_EQ(sprite->rotation, Vector());
        EXPECT_EQ(sprite->scale, Vector(1, 1, 1));
        if (!std::isnan(c.topX)) {
            EXPECT_NEAR(sprite->getMesh()->knotAt(0, 15).x, c.topX, 1e-3f);
            EXPECT_NEAR(sprite->getMesh()->knotAt(0, 15).y, c.topY, 1e-3f);
        }
        std::memset(input->keyState, 0, sizeof input->keyState);
    }
}

TEST(SceneryAnimatedQuad, TurnsOnlyWhenVisibleAndWithARate) {
    SpriteWorld w;
    SceneryAnimatedQuad sprite;
    EXPECT_EQ(sprite.pRefQuad, w.logo);
    sprite.netPostReplicate();
    GodCoronaSkin* corona = sprite.getCorona();
    ASSERT_NE(corona, nullptr);
    EXPECT_EQ(corona->shardCount, 64);

    sprite.tick(1.0, 0.25);
    EXPECT_FLOAT_EQ(sprite.rotation.z, 0.0f);
    sprite.rotationRate = 2.0f;
    sprite.tick(1.25, 0.25);
    EXPECT_FLOAT_EQ(sprite.rotation.z, 0.5f);

    // Invisible: neither animates nor turns.
    sprite.bVisible = false;
    const std::vector<Vertex> before(corona->vertexBuffer.data, corona->vertexBuffer.data + corona->vertexBuffer.vertexCount);
    sprite.tick(3.0, 0.25);
    EXPECT_FLOAT_EQ(sprite.rotation.z, 0.5f);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(corona->vertexBuffer.data[i].x, before[i].x) << i;
}

TEST(SceneryAnimatedQuad, LaysOutItsRimWhenDrawnOrMeasuredAtTheLastVisibleTick) {
    SpriteWorld w;
    SceneryAnimatedQuad sprite;
    sprite.netPostReplicate();
    GodCoronaSkin* corona = sprite.getCorona();
    ASSERT_NE(corona, nullptr);
    // Shard 0 reaches (1 + 0.375 cos phase) times the frame's width times its edge distance.
    const float unit = static_cast<float>(w.logo->pTexture->width) * corona->edgeDistances[0];
    const Vertex* shard0 = &corona->vertexBuffer.data[1];
    EXPECT_NEAR(shard0->x / unit, 1.375f, 1e-4f);

    // Ticks alone, as in a world nobody draws, leave the rim as it was.
    sprite.tick(1.0, 0.25);
    sprite.tick(1.25, 0.25);
    EXPECT_NEAR(shard0->x / unit, 1.375f, 1e-4f);
    std::vector<SceneryAnimatedQuad::DrawnBox> boxes;
    ASSERT_TRUE(sprite.getDrawnBoxes(nullptr, &boxes));
    EXPECT_NEAR(shard0->x / unit, 1.1182f, 1e-4f);

    // Drawn: the phase of the last tick.
    sprite.tick(2.0, 0.75);
    sprite.render();
    EXPECT_NEAR(shard0->x / unit, 0.8439f, 1e-4f);
}

TEST(SceneryAnimatedQuad, HiddenAtLowDetail) {
    SpriteWorld w;
    SceneryAnimatedQuad sprite;
    sprite.netPostReplicate();
    w.rig.global->config.detailLevel = 0;
    const int vertices = OQA->vertices;
    sprite.render();
    EXPECT_EQ(OQA->vertices, vertices);
}
