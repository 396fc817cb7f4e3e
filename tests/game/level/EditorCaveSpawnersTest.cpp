// The cave's editor spawners while a level is edited and in the game: the
// tentacle lattice, the plant's stem, head and leaves, the rail-mark keys of
// the crystal and tentacle, and the Ctrl+L path links.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/level/ActivationHelper.h"
#include "game/scenery/EditorAnimatorVasePolyp.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorCrystal.h"
#include "game/level/EditorIceRock.h"
#include "game/level/EditorTentacle.h"
#include "game/level/EditorThunder.h"
#include "game/paths/MeshSkin.h"
#include "game/scenery/SceneryBendingQuad.h"
#include "platform/ProgramRandom.h"
#include "support/EditWorld.h"
#include "support/EditorPathKnots.h"

namespace {

// The modifier argument of EditWorld::key that stands for Ctrl in these tests; without it a key is
// pressed alone.
constexpr int kCaveSpawnersCtrl = 2;

// A straight path along +x from the origin of that length, in the level's path list.
EditorBezierPath* caveSpawnersStraightPath(EditorLevel* level, float length) {
    auto* path = new EditorBezierPath();
    // Handles of a third of the length make the cubic run evenly along the line, so equal steps of
    // its parameter are equal steps in x.
    shapeEditorPath(path, {{Vector(0.0f, 0.0f, 0.0f), Vector(length / 3.0f, 0.0f, 0.0f)},
                           {Vector(length, 0.0f, 0.0f), Vector(length / 3.0f, 0.0f, 0.0f)}});
    level->bezierList->appendChild(path);
    return path;
}

// A plant at the origin on that path, as a loaded level has it.
EditorCavePlant* caveSpawnersPlant(EditWorld& world, EditorBezierPath* path, float scaling, int32_t seed) {
    auto* plant = world.place<EditorCavePlant>(0.0f, 0.0f);
    // Path, scaling and seed are all set before the replicate calls, because the head and the
    // leaves are laid out from them there.
    plant->pBezier.set(path);
    plant->overallScaling = scaling;
    plant->randomSeed = seed;
    plant->netPostReplicate();
    plant->netPostReplicateLate();
    return plant;
}

// The leaves hang in the plant's own linked list, first to last from the head towards the root.
// The pointers are borrowed, so gather them anew after anything that rebuilds the plant.
std::vector<Renderable*> caveSpawnersLeaves(const EditorCavePlant* plant) {
    std::vector<Renderable*> leaves;
    for (BasicLink* link = plant->leaves.firstChild; link; link = link->next)
        leaves.push_back(static_cast<Renderable*>(link));
    return leaves;
}

// Pictures a render of the object draws.
int caveSpawnersDrawn(Renderable* object) {
    // The counter runs on across renders, so the difference is what this object and its children
    // added.
    const int before = OQA->renderablesDrawn;
    object->render();
    return OQA->renderablesDrawn - before;
}

}  // namespace

TEST(EditorTentacleSkin, ColumnsTaperAndTheTextureAnchoredAtTheTip) {
    EditWorld world(false);
    struct Column {
        int32_t index;
        float scale;
    };
    struct Case {
        const char* name;
        int32_t detail;
        float length, scaling;
        int32_t wantColumns, wantRows;
        // The texture coordinate along the strip at the root and at the tip.
        float wantRootU, wantTipU;
        // With f as column over last column, t stays 0 along the root part and reaches 1 at the
        // tip. In the first case t is 0 at column 9 and 0.0625 at column 10, where f is 0.5:
        // 0.99609 x 2 x 1.5 x 0.875 = 2.614746. The short strip lies wholly in the tapering part,
        // so its root already has t = 0.90625 and a scale of 0.178711 x 0.75 = 0.134033.
        std::vector<Column> columns;
    };
    // Scales: (1 - t^2) x scaling, then (1 + 0.5 sin(pi f)) (0.75 + 0.25 f).
    const Case cases[] = {
        {"high detail, 512 units", 1, 512.0f, 2.0f, 21, 3, -4.0f, 0.0f,
         {{0, 1.5f}, {9, 2.576881f}, {10, 2.614746f}, {19, 0.380561f}, {20, 0.0f}}},
        {"low detail, 512 units", 0, 512.0f, 1.0f, 16, 2, -8.0f, 0.0f,
         {{0, 0.75f}, {7, 1.297626f}, {8, 1.301915f}, {15, 0.0f}}},
        {"shorter than two segments", 1, 30.0f, 1.0f, 2, 3, -0.46875f, 0.0f, {{0, 0.134033f}, {1, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the skin is built, since the detail level decides its columns and rows: 21 by
        // 3 or 16 by 2 for the same 512 units.
        world.rig.global->config.detailLevel = c.detail;
        Quad quad;
        quad.setSize(64.0f, 32.0f);
        MeshSkin skin;
        EditorTentacle::buildTentacleSkin(&skin, &quad, false, false, false, c.length, c.scaling);
        EXPECT_EQ(skin._knotsX, c.wantColumns);
        EXPECT_EQ(skin._knotsY, c.wantRows);
        // The texture repeats every picture width times scaling and is counted back from 0 at the
        // tip: 512 / (64 x 2) = 4, 512 / 64 = 8 and 30 / 64 = 0.46875, all negative at the root.
        EXPECT_NEAR(skin.knotAt(0, 0).u, c.wantRootU, 1e-5f);
        EXPECT_NEAR(skin.knotAt(0, c.wantColumns - 1).u, c.wantTipU, 1e-5f);
        for (const Column& column : c.columns) {
            // No expected scale is negative, so an output that getColumnScale left untouched fails
            // the comparison.
            float a = -1.0f, b = -1.0f;
            skin.getColumnScale(column.index, &a, &b);
            // Both outputs must agree, which keeps the strip symmetrical about its path.
            EXPECT_NEAR(a, column.scale, 1e-5f) << "column " << column.index;
            EXPECT_NEAR(b, column.scale, 1e-5f) << "column " << column.index;
        }
    }
}

TEST(EditorCavePlant, LeavesFromTheSeedAlongTheStemAndTheHeadAtItsEnd) {
    EditWorld world;
    world.rig.addFrames(L"cavePlant", 5);
    const Texture* texture = world.rig.frames(L"cavePlant");
    struct Case {
        const char* name;
        float length, scaling;
        bool bLeaves;
    };
    // Leaves start 100 x scaling below the head, so a stem no longer than that stays bare: 180 -
    // 200 and 96 - 100 are both below 0. At 220 units and scaling 2 the first leaf sits at 20, and
    // the smallest step of 50 leaves no room for a second.
    const Case cases[] = {
        {"180 units at scaling 2: bare", 180.0f, 2.0f, false},
        {"96 units at scaling 1: bare", 96.0f, 1.0f, false},
        {"220 units at scaling 2", 220.0f, 2.0f, true},
        {"900 units at scaling 1", 900.0f, 1.0f, true},
        {"900 units at scaling 0.5", 900.0f, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorBezierPath* path = caveSpawnersStraightPath(world.level(), c.length);
        EditorCavePlant* plant = caveSpawnersPlant(world, path, c.scaling, 1234);
        // The head sits at the stem's end, turned with it.
        EXPECT_NEAR(plant->head.position.x, c.length, 0.01f);
        EXPECT_NEAR(plant->head.position.y, 0.0f, 0.01f);
        EXPECT_EQ(plant->head.pSkin, texture->skins[1]);
        EXPECT_EQ(plant->head.scale.x, c.scaling);
        // Despite its name this yields the vector from the plant to the end of its path, so x is
        // the full stem length.
        const Vector halfHeight = plant->getRefQuadHalfHeight();
        EXPECT_NEAR(halfHeight.x, c.length, 0.01f);
        EXPECT_NEAR(plant->getPathEnd(), 0.0f, 1e-5f);

        const std::vector<Renderable*> leaves = caveSpawnersLeaves(plant);
        EXPECT_EQ(!leaves.empty(), c.bLeaves);
        // From 100 x scaling below the head towards the root, in steps of 25 to 200 x scaling.
        float previous = c.length - 100.0f * c.scaling;
        // On the first pass previous holds the place where the first leaf must be; from then on it
        // is the position of the leaf before. Positions fall from the head to the root.
        for (size_t i = 0; i < leaves.size(); ++i) {
            SCOPED_TRACE(i);
            const Renderable* leaf = leaves[i];
            EXPECT_TRUE(leaf->pSkin == texture->skins[2] || leaf->pSkin == texture->skins[3]);
            // The limit is pi / 8, so a leaf leans at most 22.5 degrees to either side.
            EXPECT_LE(std::fabs(leaf->rotation.z), 0.392699f + 1e-5f);
            // scale.y may be negative, which mirrors the leaf; its size is the same on both axes.
            EXPECT_EQ(std::fabs(leaf->scale.y), leaf->scale.x);
            // Full size (1 to 1.25 x scaling) at the root, half at the head.
            EXPECT_GE(leaf->scale.x, 0.5f * c.scaling - 1e-5f);
            EXPECT_LE(leaf->scale.x, 1.25f * c.scaling + 1e-5f);
            if (i == 0) {
                EXPECT_NEAR(leaf->position.x, previous, 0.01f);
            } else {
                // The gap is drawn within limits that grow with the plant: 50 to 400 units at
                // scaling 2, 12.5 to 100 at scaling 0.5.
                EXPECT_GE(previous - leaf->position.x, 25.0f * c.scaling - 0.01f);
                EXPECT_LE(previous - leaf->position.x, 200.0f * c.scaling + 0.01f);
            }
            // The row ends before the root, so a leaf exactly at 0 is not allowed either.
            EXPECT_GT(leaf->position.x, 0.0f);
            previous = leaf->position.x;
        }
    }
}

TEST(EditorCavePlant, OneSeedOneLayoutAndKeyADrawsANewSeed) {
    EditWorld world;
    world.rig.addFrames(L"cavePlant", 5);
    EditorBezierPath* path = caveSpawnersStraightPath(world.level(), 900.0f);
    EditorCavePlant* first = caveSpawnersPlant(world, path, 1.0f, 4321);
    EditorCavePlant* second = caveSpawnersPlant(world, path, 1.0f, 4321);
    // Turns a plant's leaves into plain rows that compare with ==. Exact float equality is right
    // here, because the same seed and path go through the same arithmetic. The last number tells
    // which of the two leaf pictures was drawn.
    auto layout = [](const EditorCavePlant* plant) {
        std::vector<std::vector<float>> rows;
        for (const Renderable* leaf : caveSpawnersLeaves(plant))
            rows.push_back({leaf->position.x, leaf->rotation.z, leaf->scale.x, leaf->scale.y,
                            leaf->pSkin == plant->frame(EditorCavePlant::FRAME_LEAF) ? 2.0f : 3.0f});
        return rows;
    };
    // The first leaf is at 800 and a step is at most 200, so even the widest spacing gives leaves
    // at 800, 600, 400 and 200. The check also keeps the comparisons below from passing on empty
    // layouts.
    ASSERT_GE(layout(first).size(), 4u);
    EXPECT_EQ(layout(first), layout(second));
    // Rebuilding draws the same leaves again.
    first->onEdited();
    EXPECT_EQ(layout(first), layout(second));

    // A takes the program generator's next value: from state 0, 38 then 7719.
    seedProgramRandom(0);
    // The order of draws matters from here on: the two key presses and the new plant each take one
    // value. Laying out the leaves must not draw from the program generator, or the second press
    // would not get 7719.
    EXPECT_TRUE(world.key(first, {DIK_A}));
    EXPECT_EQ(first->randomSeed, 38);
    // The key press alone has to rebuild the leaves; onEdited is not called here.
    EXPECT_NE(layout(first), layout(second));
    EXPECT_TRUE(world.key(first, {DIK_A}));
    EXPECT_EQ(first->randomSeed, 7719);
    // A new plant takes one too.
    EXPECT_EQ(EditorCavePlant().randomSeed, 54006);
}

TEST(EditorCavePlant, WithoutAPathZerosAndTheFruitPreviewOnlyWhileEditing) {
    // Indexed by bEditing: element 0 is the game, element 1 the editor.
    int drawn[2] = {0, 0};
    int leafCount = 0;
    for (bool bEditing : {false, true}) {
        SCOPED_TRACE(bEditing ? "editing" : "in the game");
        EditWorld world(bEditing);
        world.rig.addFrames(L"cavePlant", 5);
        EditorLevel level;
        level.local_buildLevelStructure();
        auto* plant = new EditorCavePlant();
        plant->position = Vector(50.0f, 60.0f, 0.0f);
        level.layers[EditorLevel::LAYER_FRONT]->appendChild(plant);
        plant->netPostReplicate();
        plant->netPostReplicateLate();
        // The plant has been replicated without a path at this point, so the queries must cope
        // with a null pBezier and no leaves may be made.
        const Vector none = plant->getRefQuadHalfHeight();
        EXPECT_EQ(none.x, 0.0f);
        EXPECT_EQ(none.y, 0.0f);
        EXPECT_EQ(none.z, 0.0f);
        EXPECT_EQ(plant->getPathEnd(), 0.0f);
        EXPECT_EQ(plant->leaves.firstChild, nullptr);

        // Setting the link does not lay out the plant by itself; onEdited follows to build the
        // stem and leaves before they are counted.
        plant->pBezier.set(caveSpawnersStraightPath(&level, 300.0f));
        plant->onEdited();
        drawn[bEditing] = caveSpawnersDrawn(plant);
        // The value of the last pass remains and both totals are checked against it, so the two
        // passes have to produce equally many leaves.
        leafCount = static_cast<int>(caveSpawnersLeaves(plant).size());
    }
    // The stem, the head and the leaves; while editing the fruit too.
    EXPECT_GT(leafCount, 0);
    EXPECT_EQ(drawn[0], 2 + leafCount);
    EXPECT_EQ(drawn[1], 3 + leafCount);
}

TEST(EditorCaveSpawners, CrystalAndTentacleShowAndTakeRailMarksOnlyWhileEditing) {
    for (bool bEditing : {false, true}) {
        SCOPED_TRACE(bEditing ? "editing" : "in the game");
        EditWorld world(bEditing);
        world.rig.addFrames(L"crystal", 1);
        world.rig.addFrames(L"vantrelle", 1);
        EditorLevel own;
        // While editing the objects go into the world's own level; for the game pass a separate
        // level is built here, structure first, since its lists are used right after.
        EditorLevel* level = bEditing ? world.level() : &own;
        if (!bEditing) own.local_buildLevelStructure();
        // A rail along +x.
        for (float x : {0.0f, 400.0f}) {
            auto* node = new EditorCameraRailNode();
            node->position = Vector(x, 0.0f, 0.0f);
            level->cameraRailNodeList->appendChild(node);
        }
        // The nodes were appended to a level whose structure already stood, so the rail is
        // numbered explicitly; projecting the pointer needs the distances.
        level->numberCameraRail();
        auto* crystal = new EditorCrystal();
        auto* tentacle = new EditorTentacle();
        level->miscList->appendChild(crystal);
        level->miscList->appendChild(tentacle);
        tentacle->pBezier.set(caveSpawnersStraightPath(level, 300.0f));
        // The crystal and the tentacle share the replicate calls through their EditorObject base.
        // The tentacle's path is linked before this.
        for (EditorObject* object : {static_cast<EditorObject*>(crystal), static_cast<EditorObject*>(tentacle)}) {
            object->netPostReplicate();
            object->netPostReplicateLate();
        }
        Context* context = crystal->findContext();
        ASSERT_NE(context, nullptr);

        // The rail runs along the x axis, so the pointer at (150, 30) projects to distance 150,
        // whatever its y.
        context->pointerPos = Vector(150.0f, 30.0f, 0.0f);
        // The key reports whether it was used: taken while editing, passed on in the game. A sets
        // the crystal's disappear mark but the tentacle's appear mark.
        EXPECT_EQ(world.key(crystal, {DIK_A}), bEditing);
        EXPECT_EQ(world.key(tentacle, {DIK_A}), bEditing);
        context->pointerPos = Vector(260.0f, -20.0f, 0.0f);
        // B sets the tentacle's disappear mark at the new pointer position, 260, and must leave
        // the appear mark at 150.
        EXPECT_EQ(world.key(tentacle, {DIK_B}), bEditing);
        // With a modifier the keys are not the marks'.
        EXPECT_FALSE(world.key(crystal, {DIK_A}, 1));
        if (bEditing) {
            // Asserted before the links are followed below, since a missing mark would be a null
            // dereference.
            ASSERT_NE(crystal->disappearRail.get(), nullptr);
            ASSERT_NE(tentacle->appearRail.get(), nullptr);
            ASSERT_NE(tentacle->disappearRail.get(), nullptr);
            EXPECT_NEAR(crystal->disappearRail->activationLength, 150.0f, 1e-3f);
            EXPECT_NEAR(tentacle->appearRail->activationLength, 150.0f, 1e-3f);
            EXPECT_NEAR(tentacle->disappearRail->activationLength, 260.0f, 1e-3f);
            // The marks live in the level beside their owners.
            EXPECT_EQ(crystal->disappearRail->parent, level->miscList.get());
        } else {
            EXPECT_EQ(crystal->disappearRail.get(), nullptr);
            EXPECT_EQ(tentacle->appearRail.get(), nullptr);
            EXPECT_EQ(tentacle->disappearRail.get(), nullptr);
        }
        // In the game the crystal and tentacle enemies draw; the editor objects not.
        EXPECT_EQ(caveSpawnersDrawn(crystal), bEditing ? 1 : 0);
        EXPECT_EQ(caveSpawnersDrawn(tentacle), bEditing ? 1 : 0);
        EXPECT_EQ(tentacle->color, bEditing ? 0x80000000u : 0xffffffffu);
        if (!bEditing) {
            // Removed with the level they were put in.
            level->miscList->deleteAllChildren();
        }
    }
}

TEST(EditorCaveSpawners, CtrlLLinksOnlyWhatTheObjectFollows) {
    EditWorld world;
    world.rig.addFrames(L"crystal", 1);
    world.rig.addFrames(L"iceRocks", 1);
    world.rig.addFrames(L"vantrelle", 1);
    EditorLevel* level = world.level();
    EditorBezierPath* path = caveSpawnersStraightPath(level, 200.0f);
    // The crystal is none of the objects under test; it serves as the thing under the pointer that
    // they must refuse to link.
    auto* crystal = world.place<EditorCrystal>(0.0f, 0.0f);
    auto* scenery = world.place<SceneryBendingQuad>(40.0f, 0.0f);
    auto* plant = world.place<EditorCavePlant>(0.0f, 0.0f);
    auto* tentacle = world.place<EditorTentacle>(0.0f, 0.0f);
    auto* thunder = world.place<EditorThunder>(0.0f, 0.0f);
    auto* rock = world.place<EditorIceRock>(0.0f, 0.0f);
    auto* polyp = world.place<EditorAnimatorVasePolyp>(0.0f, 0.0f);
    struct Case {
        const char* name;
        EditorObject* object;
        OqaBase* linkable;
        // A function and not a stored pointer, because the link changes during the loop and has to
        // be read afresh after each key press.
        std::function<OqaBase*()> linked;
    };
    // Four of the objects follow a bezier path; the polyp animator takes a piece of scenery
    // instead. The casts to OqaBase let one comparison serve all of them.
    const Case cases[] = {
        {"plant", plant, path, [&] { return static_cast<OqaBase*>(plant->pBezier.get()); }},
        {"tentacle", tentacle, path, [&] { return static_cast<OqaBase*>(tentacle->pBezier.get()); }},
        {"thunder", thunder, path, [&] { return static_cast<OqaBase*>(thunder->pBezier.get()); }},
        {"ice rock", rock, path, [&] { return static_cast<OqaBase*>(rock->pSpawnBezier.get()); }},
        {"polyp animator", polyp, scenery, [&] { return static_cast<OqaBase*>(polyp->pScenery.get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Over something else: nothing changes and the key goes on.
        world.pointerEvents.hoverObject.set(crystal);
        // False means the key was not used, so other handlers may still get it.
        EXPECT_FALSE(world.key(c.object, {DIK_L}, kCaveSpawnersCtrl));
        EXPECT_EQ(c.linked(), nullptr);
        // L alone does not link.
        world.pointerEvents.hoverObject.set(c.linkable);
        // The plain key's result is left unchecked; what counts is that the link is still null.
        world.key(c.object, {DIK_L});
        EXPECT_EQ(c.linked(), nullptr);
        EXPECT_TRUE(world.key(c.object, {DIK_L}, kCaveSpawnersCtrl));
        EXPECT_EQ(c.linked(), c.linkable);
    }
    // The hover link is cleared at the end so that it does not point at an object of this test
    // while the world is torn down.
    world.pointerEvents.hoverObject.set(nullptr);
}
