// Terrain decorations on a small terrain: the skinFlags table on knot
// positions, the slope, depth and end-of-terrain cases, placement with the
// terrain, culling to the visible segments, a skin outliving its decoration,
// the sway of the mesh kind, the editor keys (which edit nothing in a game)
// and the lattice clamp.
#include "game/scenery/SceneryTerrainDeco.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/object/Event.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/Quad.h"
#include "game/editor/ContextEditor.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTerrain.h"
#include "game/scenery/SceneryTerrainDecoMesh.h"
#include "game/scenery/SceneryTerrainDecoSkin.h"
#include "support/SessionInput.h"
#include "support/ShipRig.h"
#include "support/TestLevel.h"

namespace {

// A terrain of `columns` segments 32 apart (column 0 at x = -16 (columns - 1)),
// upper edge at 100, lower edge at 40, a 16 x 16 picture in the top-left
// corner of a 256 x 256 texture (v 0 to 0.0625), and the editor's marker
// pictures.
struct DecoWorld {
    ShipRig rig;
    SessionInput session{rig.user.logged.engine};
    OqaInput* input = session.input.get();
    EditorTerrain* terrain = nullptr;
    Quad* picture = nullptr;

    explicit DecoWorld(int columns = 10) {
        rig.addFrames(L"editor_icons", 8);
        picture = static_cast<Quad*>(rig.addFrames(L"seaweed", 1)->skins[0]);
        terrain = new EditorTerrain();
        terrain->local_resizeTerrain(columns, 32);
        for (int i = 0; i < columns; ++i) terrain->setHeights(i, 100, 40);
        terrain->updateVisuals();
    }
    ~DecoWorld() {
        delete terrain;
    }

    // A decoration anchored over a column, loaded as a level loads it.
    template <class Deco = SceneryTerrainDeco>
    std::unique_ptr<Deco> make(int32_t flags, int32_t columns, int32_t anchorColumn, int32_t rows = 2) {
        auto deco = std::make_unique<Deco>();
        deco->pTerrain.set(terrain);
        deco->pSkinRefQuad = picture;
        deco->skinFlags = flags;
        deco->skinSegmentsX = columns;
        deco->skinSegmentsY = rows;
        deco->anchorPosition = Vector(-terrain->totalWidth / 2 + 32.0f * anchorColumn + 10.0f, 0, 0);
        deco->netPostReplicate();
        deco->netPostReplicateLate();
        return deco;
    }

    // One frame with these keys held (down when not held before); consumed.
    bool keys(SceneryTerrainDeco& deco, std::initializer_list<int> held, int modifiers = 0) {
        std::memcpy(input->previousKeyState, input->keyState, sizeof input->keyState);
        std::memset(input->keyState, 0, sizeof input->keyState);
        for (int key : held) input->keyState[key] = 1;
        input->modifierState = modifiers;
        Event event;
        event.type = EVENT_KEY;
        event.target = &deco;
        return deco.handleEvent(&event);
    }
};

SceneryTerrainDecoSkin& skinOf(SceneryTerrainDeco& deco) {
    SceneryTerrainDecoSkin* skin = deco.getDecoSkin();
    EXPECT_NE(skin, nullptr);
    return *skin;
}

}  // namespace

TEST(SceneryTerrainDeco, SkinFlagsShapeTheColumns) {
    DecoWorld w;
    struct Case {
        const char* name;
        int32_t flags;
        int32_t columns;
        int32_t column;
        float tipX, tipY, tipU, tipV;
        float rootY, rootU, rootV;
        // The decoration's position in the terrain.
        float positionY;
    };
    const Case cases[] = {
        {"none: full height along the normal", 0x0, 4, 1, 32, 16, 0.125f, 0, 0, 0.125f, 0.0625f, 100},
        {"0x1 points the other way", 0x1, 4, 1, 32, -16, 0.125f, 0, 0, 0.125f, 0.0625f, 100},
        {"0x2 sits on the lower edge", 0x2, 4, 1, 32, 16, 0.125f, 0, 0, 0.125f, 0.0625f, 40},
        {"0x8 rising", 0x8, 4, 1, 32, 8, 0.125f, 0, 0, 0.125f, 0.0625f, 100},
        {"0x10 falling", 0x10, 4, 1, 32, 13.856406f, 0.125f, 0, 0, 0.125f, 0.0625f, 100},
        {"0x18 hump, middle", 0x18, 4, 1, 32, 13.856406f, 0.125f, 0, 0, 0.125f, 0.0625f, 100},
        {"0x18 hump, first column", 0x18, 4, 0, 0, 0, 0, 0, 0, 0, 0.0625f, 100},
        {"0x20 fades in over a quarter of 8", 0x20, 8, 1, 32, 12, 0.125f, 0, 0, 0.125f, 0.0625f, 100},
        {"0x20 first column", 0x20, 8, 0, 0, 0, 0, 0, 0, 0, 0.0625f, 100},
        {"0x20 under 4 columns changes nothing", 0x20, 3, 0, 0, 16, 0, 0, 0, 0, 0.0625f, 100},
        {"0x40 fades out over a quarter of 8", 0x40, 8, 6, 192, 12, 0.75f, 0, 0, 0.75f, 0.0625f, 100},
        {"0x40 last column", 0x40, 8, 7, 224, 0, 0.875f, 0, 0, 0.875f, 0.0625f, 100},
        {"0x40 under 4 columns changes nothing", 0x40, 3, 2, 64, 16, 0.25f, 0, 0, 0.25f, 0.0625f, 100},
        {"0x80 the terrain's thickness", 0x80, 4, 1, 32, 60, 0.125f, 0, 0, 0.125f, 0.0625f, 100},
        {"0x108 rising, texture cut to the height", 0x108, 4, 1, 32, 8, 0.125f, 0.03125f, 0, 0.125f, 0.0625f, 100},
        {"0x100 alone: the whole picture at full height", 0x100, 4, 1, 32, 16, 0.125f, 0, 0, 0.125f, 0.0625f, 100},
        {"0x101 hanging, cut inside the picture", 0x101, 4, 1, 32, -16, 0.125f, 0, 0, 0.125f, 0.0625f, 100},
        {"0x900 flipped, cut from the picture's top", 0x900, 4, 1, 32, 16, 0.125f, 0.0625f, 0, 0.125f, 0, 100},
        {"0x200 u from the absolute segment", 0x200, 4, 1, 32, 16, 0.375f, 0, 0, 0.375f, 0.0625f, 100},
        {"0x800 flipped vertically", 0x800, 4, 1, 32, 16, 0.125f, 0.0625f, 0, 0.125f, 0, 100},
        {"0x1000 texture turned", 0x1000, 4, 1, 32, 16, 0, 0.125f, 0, 0.0625f, 0.125f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto deco = w.make(c.flags, c.columns, 2);
        SceneryTerrainDecoSkin& skin = skinOf(*deco);
        ASSERT_EQ(skin._knotsX, c.columns);
        ASSERT_EQ(skin._knotsY, 2);
        const Vertex& tip = skin.knotAt(0, c.column);
        const Vertex& root = skin.knotAt(1, c.column);
        EXPECT_NEAR(tip.x, c.tipX, 1e-3f);
        EXPECT_NEAR(tip.y, c.tipY, 1e-3f);
        EXPECT_NEAR(tip.u, c.tipU, 1e-5f);
        EXPECT_NEAR(tip.v, c.tipV, 1e-5f);
        EXPECT_NEAR(root.x, c.tipX, 1e-3f);
        EXPECT_NEAR(root.y, c.rootY, 1e-3f);
        EXPECT_NEAR(root.u, c.rootU, 1e-5f);
        EXPECT_NEAR(root.v, c.rootV, 1e-5f);
        // Anchored over column 2: x = 2 x 32 - 144.
        EXPECT_EQ(deco->skinStartingSegmentX, 2);
        EXPECT_FLOAT_EQ(deco->position.x, -80.0f);
        EXPECT_FLOAT_EQ(deco->position.y, c.positionY);
    }
}

// A cut texture keeps to the picture's own v span, whichever way the column
// points and however tall it is: here frame 9 of a 16-frame atlas, texels
// (16, 16) to (32, 32) of a 256 x 256 texture, v 0.0625 to 0.125.
TEST(SceneryTerrainDeco, ACutTextureStaysInsideItsAtlasFrame) {
    DecoWorld w;
    w.picture = static_cast<Quad*>(w.rig.addFrames(L"decoAtlas", 16)->skins[9]);
    struct Case {
        const char* name;
        int32_t flags;
        float tipY, tipV, rootV;
    };
    const Case cases[] = {
        {"0x108 rising: half the frame", 0x108, 8, 0.09375f, 0.125f},
        {"0x109 rising, hanging: half the frame", 0x109, -8, 0.09375f, 0.125f},
        {"0x908 rising, flipped: half the frame from its top", 0x908, 8, 0.09375f, 0.0625f},
        {"0x180 thicker than the picture: the whole frame", 0x180, 60, 0.0625f, 0.125f},
        {"0x181 thicker, hanging: the whole frame", 0x181, -60, 0.0625f, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto deco = w.make(c.flags, 4, 2);
        SceneryTerrainDecoSkin& skin = skinOf(*deco);
        const Vertex& tip = skin.knotAt(0, 1);
        const Vertex& root = skin.knotAt(1, 1);
        EXPECT_NEAR(tip.y, c.tipY, 1e-3f);
        EXPECT_NEAR(tip.v, c.tipV, 1e-5f);
        EXPECT_NEAR(root.v, c.rootV, 1e-5f);
    }
}

TEST(SceneryTerrainDeco, NormalOrUpOnASlopeAndDepths) {
    DecoWorld w;
    // A 45-degree upper edge: interior normals (-0.7071, 0.7071).
    for (int i = 0; i < 10; ++i) w.terrain->setHeights(i, 100.0f + 32.0f * i, 0);
    auto alongNormal = w.make(0x0, 4, 2);
    const Vertex& tip = skinOf(*alongNormal).knotAt(0, 1);
    const Vertex& root = skinOf(*alongNormal).knotAt(1, 1);
    EXPECT_NEAR(root.x, 32, 1e-3f);
    EXPECT_NEAR(root.y, 32, 1e-3f);
    EXPECT_NEAR(tip.x, 32 - 11.313708f, 1e-3f);
    EXPECT_NEAR(tip.y, 32 + 11.313708f, 1e-3f);

    auto upright = w.make(0x4, 4, 2);
    EXPECT_NEAR(skinOf(*upright).knotAt(0, 1).x, 32, 1e-3f);
    EXPECT_NEAR(skinOf(*upright).knotAt(0, 1).y, 48, 1e-3f);

    // Depth slants and the bulge of the middle row (3 rows).
    auto slanted = w.make(0x404, 4, 2, 3);
    slanted->zSlantLeaf = 0.5f;
    slanted->zSlantRoot = 0.25f;
    slanted->onEdited();
    SceneryTerrainDecoSkin& skin = skinOf(*slanted);
    EXPECT_NEAR(skin.knotAt(0, 1).z, -8, 1e-4f);
    EXPECT_NEAR(skin.knotAt(2, 1).z, -4, 1e-4f);
    // (-8 + -4) / 2 + (1 - 0.70710677) x 16
    EXPECT_NEAR(skin.knotAt(1, 1).z, -1.3137083f, 1e-4f);
}

TEST(SceneryTerrainDeco, ColumnsPastTheTerrainsEndKeepItsLastHeight) {
    DecoWorld w;
    for (int i = 0; i < 10; ++i) w.terrain->setHeights(i, 10.0f * i, 0);
    auto deco = w.make(0x4, 4, 8);
    SceneryTerrainDecoSkin& skin = skinOf(*deco);
    // Columns 0..3 on segments 8, 9, 9, 9: x keeps advancing, the height stays.
    const float rootX[] = {0, 32, 64, 96};
    const float rootY[] = {0, 10, 10, 10};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(skin.knotAt(1, i).x, rootX[i], 1e-3f) << i;
        EXPECT_NEAR(skin.knotAt(1, i).y, rootY[i], 1e-3f) << i;
    }
}

TEST(SceneryTerrainDeco, MovesWithItsTerrainAndGoesWithIt) {
    DecoWorld w;
    auto deco = w.make(0x0, 4, 2);
    // Sliding the anchor by two segments moves the first column with it.
    deco->moveBy(64, 0, 0);
    EXPECT_EQ(deco->skinStartingSegmentX, 4);
    EXPECT_FLOAT_EQ(deco->position.x, -16.0f);

    // The terrain moves; the anchor goes along.
    w.terrain->position = Vector(1000, 50, 0);
    w.terrain->updateVisuals();
    deco->moveBy(1000, 0, 0);
    EXPECT_EQ(deco->skinStartingSegmentX, 4);
    // The first root on the terrain's vertex (-16, 100), moved with the terrain.
    const Vertex& root = skinOf(*deco).knotAt(1, 0);
    const Vector world = transformPoint(Vector(root.x, root.y, root.z), deco->Xform);
    EXPECT_NEAR(world.x, 984, 1e-2f);
    EXPECT_NEAR(world.y, 150, 1e-2f);

    delete w.terrain;
    w.terrain = nullptr;
    EXPECT_TRUE(deco->bDestroyRequested);
}

TEST(SceneryTerrainDeco, DrawsOnlyColumnsWithinNineSegmentsOfTheView) {
    // 100 segments: column 0 at x = -1584; the camera shows 800 units at depth 0.
    DecoWorld w(100);
    Camera camera;
    struct Case {
        const char* name;
        float eyeX;
        int32_t columns;
        bool bDrawn;
        int32_t first, last;
    };
    const Case cases[] = {
        // Segments 37..62 visible, the decoration on 10..49.
        {"partly visible", 10, 40, true, 18, 39},
        {"far away", 5000, 40, false, 0, 0},
        {"far away, 7 columns always drawn", 5000, 7, true, 0, 6},
        {"far away, 8 columns culled", 5000, 8, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto deco = w.make(0x0, c.columns, 10);
        camera.eye = Vector(c.eyeX, 0, -400);
        int32_t first = -1, last = -1;
        EXPECT_EQ(skinOf(*deco).visibleColumns(&camera, &first, &last), c.bDrawn);
        if (c.bDrawn) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }
}

TEST(SceneryTerrainDeco, ASkinThatOutlivesItsDecorationBuildsNothingAndDrawsEveryColumn) {
    DecoWorld w(100);
    auto deco = w.make(0x0, 40, 10);
    SceneryTerrainDecoSkin* skin = deco->getDecoSkin();
    ASSERT_NE(skin, nullptr);
    // The skin is taken from the decoration, which then goes first.
    deco->pSkin = nullptr;
    deco.reset();
    EXPECT_EQ(skin->deco.get(), nullptr);
    EXPECT_FALSE(skin->build());
    // Far away, as culled as the table's 40 columns, but no terrain to cull by.
    Camera camera;
    camera.eye = Vector(5000, 0, -400);
    int32_t first = -1, last = -1;
    EXPECT_TRUE(skin->visibleColumns(&camera, &first, &last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 39);
    delete skin;
}

TEST(SceneryTerrainDecoMesh, TipsSwayRootsStayLowKeepsTheRestShape) {
    DecoWorld w;
    auto deco = w.make<SceneryTerrainDecoMesh>(0x0, 4, 2);
    SceneryTerrainDecoSkin& skin = skinOf(*deco);
    const Vertex restTip0 = skin.knotAt(0, 0), restTip3 = skin.knotAt(0, 3), restRoot3 = skin.knotAt(1, 3);

    w.rig.global->config.detailLevel = 0;
    deco->tick(0.5, 0.02);
    EXPECT_FLOAT_EQ(skin.knotAt(0, 0).x, restTip0.x);
    EXPECT_FLOAT_EQ(skin.knotAt(0, 0).y, restTip0.y);

    w.rig.global->config.detailLevel = 1;
    for (int twice = 0; twice < 2; ++twice) {
        deco->tick(0.5, 0.02);
        // Phase 2 pi (32 x 2) / 768 + 0.5; tips 10 units in x, 1 in y.
        EXPECT_NEAR(skin.knotAt(0, 0).x - restTip0.x, 5.2029602f, 1e-3f);
        EXPECT_NEAR(skin.knotAt(0, 0).y - restTip0.y, 0.8539860f, 1e-3f);
        // The last column a further 2 pi x 96 / 768 along the wave.
        EXPECT_NEAR(skin.knotAt(0, 3).x - restTip3.x, -2.3595443f, 1e-3f);
        EXPECT_NEAR(skin.knotAt(0, 3).y - restTip3.y, 0.9717641f, 1e-3f);
        // Roots stay.
        EXPECT_FLOAT_EQ(skin.knotAt(1, 3).x, restRoot3.x);
        EXPECT_FLOAT_EQ(skin.knotAt(1, 3).y, restRoot3.y);
    }
    // What is drawn follows the knots.
    EXPECT_FLOAT_EQ(skin.vertexBuffer.data[0].x, skin.knotAt(0, 0).x);
}

TEST(SceneryTerrainDeco, EditorKeys) {
    DecoWorld w;
    EditingScope editing;
    auto deco = w.make(0x0, 6, 2);
    const int NONE = 0, SHIFT = 1, CTRL = 2;
    // Ctrl+T hands the inspector the terrain.
    EXPECT_TRUE(w.keys(*deco, {DIK_T, DIK_LCONTROL}, CTRL));
    EXPECT_EQ(editing.editor()->editedObject.get(), w.terrain);
    // Z: none -> 0x8 -> 0x10 -> both -> none.
    const int32_t profiles[] = {0x8, 0x10, 0x18, 0x0};
    for (int32_t expected : profiles) {
        w.keys(*deco, {});
        w.keys(*deco, {DIK_Z}, NONE);
        EXPECT_EQ(deco->skinFlags, expected);
    }
    // X toggles 0x4.
    w.keys(*deco, {});
    w.keys(*deco, {DIK_X}, NONE);
    EXPECT_EQ(deco->skinFlags, 0x4);
    w.keys(*deco, {});
    w.keys(*deco, {DIK_X}, NONE);
    EXPECT_EQ(deco->skinFlags, 0x0);
    // C: 0 -> 3 -> 2 -> 1 -> 0 on bits 0x1 and 0x2.
    const int32_t sides[] = {3, 2, 1, 0};
    for (int32_t expected : sides) {
        w.keys(*deco, {});
        w.keys(*deco, {DIK_C}, NONE);
        EXPECT_EQ(deco->skinFlags, expected);
    }
    // W and S nudge; with Shift the profile-scaled nudge.
    w.keys(*deco, {});
    w.keys(*deco, {DIK_W}, NONE);
    w.keys(*deco, {});
    w.keys(*deco, {DIK_W}, SHIFT);
    w.keys(*deco, {});
    w.keys(*deco, {DIK_W}, SHIFT);
    w.keys(*deco, {});
    w.keys(*deco, {DIK_S}, NONE);
    w.keys(*deco, {});
    w.keys(*deco, {DIK_S}, NONE);
    EXPECT_FLOAT_EQ(deco->skinNudgeAbs.y, -1.0f);
    EXPECT_FLOAT_EQ(deco->skinNudge.y, 2.0f);
    // The nudges moved the roots: n = 1 x 2 - 1.
    EXPECT_NEAR(skinOf(*deco).knotAt(1, 0).y, 1.0f, 1e-4f);
    // Q adds a column; A removes one down to 4.
    w.keys(*deco, {});
    w.keys(*deco, {DIK_Q});
    EXPECT_EQ(deco->skinSegmentsX, 7);
    const int32_t fewer[] = {6, 5, 4, 4};
    for (int32_t expected : fewer) {
        w.keys(*deco, {});
        w.keys(*deco, {DIK_A});
        EXPECT_EQ(deco->skinSegmentsX, expected);
    }
    EXPECT_EQ(skinOf(*deco)._knotsX, 4);
}

// In a game a decoration is scenery the keys must not change.
TEST(SceneryTerrainDeco, EditorKeysEditNothingInAGame) {
    DecoWorld w;
    ASSERT_EQ(EditorLevel::theLevel, nullptr);
    auto deco = w.make(0x0, 6, 2);
    const struct {
        std::initializer_list<int> keys;
        int modifiers;
    } presses[] = {
        {{DIK_T, DIK_LCONTROL}, 2}, {{DIK_Z}, 0}, {{DIK_X}, 0}, {{DIK_C}, 0}, {{DIK_W}, 0},
        {{DIK_W, DIK_LSHIFT}, 1},   {{DIK_S}, 0}, {{DIK_S, DIK_LSHIFT}, 1},   {{DIK_Q}, 0}, {{DIK_A}, 0},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(*p.keys.begin());
        w.keys(*deco, {});
        EXPECT_FALSE(w.keys(*deco, p.keys, p.modifiers));
        EXPECT_EQ(deco->skinFlags, 0x0);
        EXPECT_FLOAT_EQ(deco->skinNudge.y, 0.0f);
        EXPECT_FLOAT_EQ(deco->skinNudgeAbs.y, 0.0f);
        EXPECT_EQ(deco->skinSegmentsX, 6);
        EXPECT_EQ(skinOf(*deco)._knotsX, 6);
        EXPECT_NEAR(skinOf(*deco).knotAt(1, 0).y, 0.0f, 1e-4f);
        EXPECT_FALSE(deco->bDestroyRequested);
    }
}

TEST(SceneryTerrainDeco, FewerThanTwoColumnsOrRowsBecomeTwo) {
    DecoWorld w;
    auto deco = w.make(0x18, 1, 2, 1);
    EXPECT_EQ(deco->skinSegmentsX, 2);
    EXPECT_EQ(deco->skinSegmentsY, 2);
    EXPECT_EQ(skinOf(*deco)._knotsX, 2);
    EXPECT_TRUE(w.rig.user.logContains("skinSegmentsX 1 raised to 2."));
    EXPECT_TRUE(w.rig.user.logContains("skinSegmentsY 1 raised to 2."));
    // The one-column profile itself: t = 0, so the hump and the rising quarter give 0.
    EXPECT_FLOAT_EQ(SceneryTerrainDecoSkin::profile(0x18, 0, 1), 0.0f);
    EXPECT_FLOAT_EQ(SceneryTerrainDecoSkin::profile(0x8, 0, 1), 0.0f);
    EXPECT_FLOAT_EQ(SceneryTerrainDecoSkin::profile(0x10, 0, 1), 1.0f);

    // A level asking for a huge lattice gets the limits.
    auto huge = w.make(0x0, 100000, 2, 1000);
    EXPECT_TRUE(w.rig.user.logContains("skinSegmentsX 100000 cut to 4096."));
    EXPECT_TRUE(w.rig.user.logContains("skinSegmentsY 1000 cut to 64."));
    EXPECT_EQ(skinOf(*huge)._knotsX, 4096);
}
