// The animated and the bending scenery sprites: the studio-logo default,
// the corona's turn and its Low-detail hiding, the bending lattice's two
// sizes, straight and bent layouts, and bend impulses that add up and end
// after 1 / rate.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GodCoronaSkin.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Quad.h"
#include "game/paths/MeshSkin.h"
#include "game/scenery/SceneryAnimatedQuad.h"
#include "game/scenery/SceneryBendingQuad.h"
#include "support/ShipRig.h"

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

TEST(SceneryAnimatedQuad, HiddenAtLowDetail) {
    SpriteWorld w;
    SceneryAnimatedQuad sprite;
    sprite.netPostReplicate();
    w.rig.global->config.detailLevel = 0;
    const int vertices = OQA->vertices;
    sprite.render();
    EXPECT_EQ(OQA->vertices, vertices);
}
