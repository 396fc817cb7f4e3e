// Headless frames of the hazards from the generated data set. While a level
// is edited: a plant with its leaves and fruit preview, the inspected
// tentacle in translucent black with its label and rail marks, and the
// arrows of a thunder and an ice rock to their paths; the same level as the
// game draws it, where only the plant shows. In a game: a plant and a
// tentacle, a vase polyp mid-convulsion, a lightning strike and ice rocks
// over the terrain. Read back, saved as PNGs for review, checked where each
// piece stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/controller/GameController.h"
#include "game/editor/ContextEditor.h"
#include "game/enemies/IceRock.h"
#include "game/enemies/Thunder.h"
#include "game/level/ActivationHelper.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/scenery/EditorAnimatorVasePolyp.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorIceRock.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTentacle.h"
#include "game/level/EditorTerrain.h"
#include "game/level/EditorThunder.h"
#include "game/scenery/QuadResourceArg.h"
#include "game/scenery/SceneryBendingQuad.h"
#include "game/scenery/SceneryTerrainDeco.h"
#include "support/EditorFrameScene.h"
#include "support/EditorPathKnots.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PlacedObject.h"
#include "support/PngFile.h"
#include "support/ShipRig.h"
#include "support/SnapshotPixels.h"
#include "support/TestLevel.h"
#include "support/TriggerFirer.h"

namespace {

// Grey, so that the translucent black tentacle shows.
constexpr uint32_t kHazardFrameGrey = 0xFF505050u;

bool isHazardFrameGreen(uint32_t c) { return greenOf(c) > 150 && blueOf(c) < 60; }
bool isHazardFrameLit(uint32_t c) { return redOf(c) + greenOf(c) + blueOf(c) > 3 * 0x50 + 60; }
// The fruit preview's colour: red.
bool isHazardFrameRed(uint32_t c) { return redOf(c) > 120 && greenOf(c) < 80 && blueOf(c) < 80; }

// A path through the knots (local), placed at `at` in the level's path list.
EditorBezierPath* hazardFramePath(EditorLevel* level, const Vector& at,
                                  const std::vector<std::pair<Vector, Vector>>& knots) {
    auto* path = new EditorBezierPath();
    path->position = at;
    shapeEditorPath(path, knots);
    path->updateVisuals();
    level->bezierList->appendChild(path);
    return path;
}

}  // namespace

TEST(LevelHazardsFrame, PlantTentacleAndArrowsWhileEditingThePlantInTheGame) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(EditorFrameScene::dataSetPath())) << EditorFrameScene::dataSetPath();
    EditorFrameScene frame(1);
    ASSERT_NE(GLOBAL->fontSmall, nullptr);

    auto editing = std::make_unique<EditingScope>();
    EditorLevel* level = editing->level;
    OqaBase* front = level->layers[EditorLevel::LAYER_FRONT].get();
    // Left: a plant growing up from the floor, its fruit red.
    auto* plant = placeObject<EditorCavePlant>(front, Vector(-300.0f, -220.0f, 0.0f));
    plant->pBezier.set(hazardFramePath(level, Vector(-300.0f, -220.0f, 0.0f),
                                       {{Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 120.0f, 0.0f)},
                                        {Vector(40.0f, 300.0f, 0.0f), Vector(60.0f, 80.0f, 0.0f)}}));
    plant->fruitColor = 0xFF2020F0u;
    plant->randomSeed = 77;
    // Top: the tentacle reaching right, inspected, with two rail marks.
    auto* tentacle = placeObject<EditorTentacle>(level->miscList.get(), Vector(-120.0f, 150.0f, 0.0f));
    tentacle->pBezier.set(hazardFramePath(level, Vector(-120.0f, 150.0f, 0.0f),
                                          {{Vector(0.0f, 0.0f, 0.0f), Vector(100.0f, 40.0f, 0.0f)},
                                           {Vector(380.0f, -20.0f, 0.0f), Vector(100.0f, -40.0f, 0.0f)}}));
    tentacle->minimumExtension = 150.0f;
    for (ObjectRef<ActivationHelper>* rail : {&tentacle->appearRail, &tentacle->disappearRail}) {
        auto* mark = new ActivationHelper();
        mark->activationLength = rail == &tentacle->appearRail ? 200.0f : 500.0f;
        level->miscList->appendChild(mark);
        rail->set(mark);
    }
    // Bottom right: a thunder and an ice rock, each with its path.
    auto* thunder = placeObject<EditorThunder>(level->miscList.get(), Vector(40.0f, -170.0f, 0.0f));
    thunder->pBezier.set(hazardFramePath(level, Vector(200.0f, -60.0f, 0.0f),
                                         {{Vector(0.0f, 0.0f, 0.0f), Vector(40.0f, 0.0f, 0.0f)},
                                          {Vector(150.0f, 0.0f, 0.0f), Vector(40.0f, 0.0f, 0.0f)}}));
    auto* rock = placeObject<EditorIceRock>(level->miscList.get(), Vector(200.0f, -200.0f, 0.0f));
    rock->pSpawnBezier.set(hazardFramePath(level, Vector(340.0f, -150.0f, 0.0f),
                                           {{Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 20.0f, 0.0f)},
                                            {Vector(0.0f, 80.0f, 0.0f), Vector(0.0f, 20.0f, 0.0f)}}));
    for (EditorObject* object : {static_cast<EditorObject*>(plant), static_cast<EditorObject*>(tentacle)}) {
        object->netPostReplicate();
        object->netPostReplicateLate();
    }
    editing->editor()->editObject(tentacle);

    frame.draw(level, kHazardFrameGrey);
    EXPECT_TRUE(frame.save("level-hazards-editing.png"));
    const GraphicsScene::Snapshot shot = frame.scene.snapshot();
    // The thunder's arrow half-way to its path, the rock's to its own.
    EXPECT_GT(countSnapshotPixels(shot, 100, -125, 140, -105, isHazardFrameGreen), 5);
    EXPECT_GT(countSnapshotPixels(shot, 255, -185, 285, -165, isHazardFrameGreen), 5);
    // The fruit preview's rim round the head.
    EXPECT_GT(countSnapshotPixels(shot, -214, 80, -207, 100, isHazardFrameRed), 20);
    // The stem and the leaves along it.
    EXPECT_GT(countSnapshotPixels(shot, -320, -200, -270, -20, isHazardFrameLit), 400);
    // The translucent tentacle over the black: dark, but its label lit.
    const int tentacleLit = countSnapshotPixels(shot, 0, 140, 240, 190, isHazardFrameLit);

    // In the game: the plant stays; the tentacle, arrows and preview go.
    EditorLevel::theLevel = nullptr;
    frame.draw(level, kHazardFrameGrey);
    EXPECT_TRUE(frame.save("level-hazards-in-the-game.png"));
    const GraphicsScene::Snapshot game = frame.scene.snapshot();
    EXPECT_EQ(countSnapshotPixels(game, 100, -125, 140, -105, isHazardFrameGreen), 0);
    EXPECT_EQ(countSnapshotPixels(game, 255, -185, 285, -165, isHazardFrameGreen), 0);
    EXPECT_EQ(countSnapshotPixels(game, -214, 80, -207, 100, isHazardFrameRed), 0);
    EXPECT_GT(countSnapshotPixels(game, -320, -200, -270, -20, isHazardFrameLit), 400);
    EXPECT_LT(countSnapshotPixels(game, 0, 140, 240, 190, isHazardFrameLit), tentacleLit);
    EditorLevel::theLevel = editing->level;
    editing->editor()->editObject(nullptr);
    editing.reset();
}

TEST(LevelHazardsFrame, PlantTentaclePolypStrikeAndRocksInAGame) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(EditorFrameScene::dataSetPath()));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();
    enum : int32_t { PLANT = 70, TENTACLE = 71, POLYP = 72, THUNDER = 73, ROCK = 74, SCENERY = 75, GROUND = 76 };
    // Each peer holds the same level in memory, its layers in the game's
    // scenery layers: a faced terrain below, a plant and a polyp on it, a
    // tentacle from the left, a thunder path across the top and the rocks'
    // path along the right.
    auto makeLevel = [] {
        EditorLevel* level = makeTestLevel();
        OqaBase* front = level->layers[EditorLevel::LAYER_FRONT].get();
        auto* plant = placeObject<EditorCavePlant>(front, Vector(-250.0f, -200.0f, 0.0f));
        plant->editorObjectUID = PLANT;
        plant->pBezier.set(hazardFramePath(level, Vector(-250.0f, -200.0f, 0.0f),
                                           {{Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 80.0f, 0.0f)},
                                            {Vector(20.0f, 220.0f, 0.0f), Vector(30.0f, 60.0f, 0.0f)}}));
        auto* tentacle = placeObject<EditorTentacle>(level->miscList.get(), Vector(-420.0f, 120.0f, 0.0f));
        tentacle->editorObjectUID = TENTACLE;
        tentacle->pBezier.set(hazardFramePath(level, Vector(-420.0f, 120.0f, 0.0f),
                                              {{Vector(0.0f, 0.0f, 0.0f), Vector(80.0f, 0.0f, 0.0f)},
                                               {Vector(300.0f, 40.0f, 0.0f), Vector(80.0f, 0.0f, 0.0f)}}));
        tentacle->movementSpeed = 2000.0f;
        tentacle->movementAcceleration = 4000.0f;
        // The ground: a terrain across the bottom, its upper edge at -200,
        // faced with the data set's rock and trims as a generated level is.
        auto* ground = new EditorTerrain();
        ground->position = Vector(0.0f, -300.0f, 0.0f);
        ground->local_resizeTerrain(29, 32);
        for (int32_t c = 0; c < 29; ++c) ground->setHeights(c, 100.0f + 12.0f * std::sin(0.7f * float(c)), -50.0f);
        ground->editorObjectUID = GROUND;
        ground->updateVisuals();
        level->terrainList->appendChild(ground);
        OqaBase* rear = level->layers[EditorLevel::LAYER_REAR].get();
        EditingScope building(level);
        for (int32_t column = 0; column + 1 < 29; column += 4) {
            const struct {
                const wchar_t* picture;
                int32_t flags;
                float height;
                uint32_t tint;
            } faces[] = {
                {L"underwaterRock:0",
                 SceneryTerrainDeco::FLAG_NEGATE | SceneryTerrainDeco::FLAG_VERTICAL | SceneryTerrainDeco::FLAG_FLIP_V,
                 2.5f, 0xFF6080A0u},
                {L"underwaterRockTrims:0", SceneryTerrainDeco::FLAG_VERTICAL, 2.5f, 0xFF50B0C0u}};
            for (const auto& face : faces) {
                auto* deco = new SceneryTerrainDeco();
                deco->local_construct(
                    nullptr, ground,
                    QuadResourceArg(static_cast<Quad*>(OQA->pResourceManager->find(face.picture, true))),
                    std::min(5, 29 - column), face.flags);
                deco->skinTexScale = Vector(2.0f, face.height, 1.0f);
                deco->color = face.tint;
                deco->anchorPosition = ground->getVertexWorld(0, column);
                rear->appendChild(deco);
                deco->netPostReplicate();
                deco->netPostReplicateLate();
            }
        }
        // The polyp on the ground, upright: a fleshy arm that convulses.
        auto* scenery = placeObject<SceneryBendingQuad>(front, Vector(60.0f, -110.0f, 0.0f));
        scenery->editorObjectUID = SCENERY;
        scenery->rotation = Vector(0.0f, 0.0f, HALF_PI);
        scenery->pRefQuad = static_cast<Quad*>(OQA->pResourceManager->find(L"bossCrab5Tentacle:0", true));
        auto* polyp = placeObject<EditorAnimatorVasePolyp>(level->miscList.get(), Vector(60.0f, -160.0f, 0.0f));
        polyp->editorObjectUID = POLYP;
        polyp->pScenery.set(scenery);
        polyp->numConvulsions = 3;
        polyp->convulsionIntensity = 1.0f;
        polyp->separationDelay = 0.3;
        auto* thunder = placeObject<EditorThunder>(level->miscList.get(), Vector());
        thunder->editorObjectUID = THUNDER;
        thunder->pBezier.set(hazardFramePath(level, Vector(-300.0f, 200.0f, 0.0f),
                                             {{Vector(0.0f, 0.0f, 0.0f), Vector(100.0f, -60.0f, 0.0f)},
                                              {Vector(600.0f, -40.0f, 0.0f), Vector(100.0f, 60.0f, 0.0f)}}));
        auto* rock = placeObject<EditorIceRock>(level->miscList.get(), Vector());
        rock->editorObjectUID = ROCK;
        rock->pSpawnBezier.set(hazardFramePath(level, Vector(250.0f, -100.0f, 0.0f),
                                               {{Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 60.0f, 0.0f)},
                                                {Vector(0.0f, 250.0f, 0.0f), Vector(0.0f, 60.0f, 0.0f)}}));
        int32_t uid = 80;
        for (BasicLink* link = level->bezierList->firstChild; link; link = link->next)
            static_cast<EditorBezierPath*>(link)->editorObjectUID = uid++;
        for (OqaBase* object : {static_cast<OqaBase*>(plant), static_cast<OqaBase*>(tentacle),
                                static_cast<OqaBase*>(scenery)}) {
            object->netPostReplicate();
            object->netPostReplicateLate();
        }
        return level;
    };
    for (GameController* gc : controllers) gc->takeSceneryLevel(makeLevel());
    for (GameController* gc : controllers) gc->getCameraRail().distance = 1.0f;
    // Spawned on every peer, as a trigger does; three rocks at indices 0 to 2.
    int32_t strikeUID = -1;
    const std::pair<int32_t, int32_t> spawns[] = {{PLANT, 0}, {TENTACLE, 0}, {POLYP, 0}, {THUNDER, 0},
                                                  {ROCK, 0},  {ROCK, 1},     {ROCK, 2}};
    for (const auto& [uid, index] : spawns) {
        TriggerFirer* firer = nullptr;
        rig.onServer([&] { firer = TriggerFirer::spawn(controllers[0], uid, index); });
        if (uid == THUNDER && firer && firer->spawned.get()) strikeUID = firer->spawned->objectUID;
    }
    ASSERT_GE(strikeUID, 0);
    // Until the client's thunder strikes (the server's goes as it strikes).
    // It strikes and goes in one frame: seen warning, then gone.
    bool bWarned = false, bStruck = false;
    for (int i = 0; i < 120 && !bStruck; ++i) {
        rig.step(1);
        const Thunder* twin = GameRig::twin<Thunder>(rig.client, strikeUID);
        bWarned = bWarned || (twin && twin->state == Thunder::STATE_WARNING);
        bStruck = bWarned && !twin;
    }
    ASSERT_TRUE(bStruck);
    auto* bending =
        static_cast<SceneryBendingQuad*>(controllers[1]->getSceneryLoader().getLevel()->findEditorObjectByUID(SCENERY));
    EXPECT_GT(bending->impulses.getChildCount(), 0);

    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("level-hazards-game.png")));
    auto bright = [](int r, int g, int b) { return r + g + b > 450; };
    // The lightning across the top, from the path's start to its end.
    EXPECT_GT(f.countPixels(FrameBox{-200, 120, 200, 170}, bright), 200);
    // The plant's fruit at its stem's head.
    EXPECT_GT(f.countPixels(FrameBox{-250, 0, -210, 40}, bright), 300);
    // The ground's trims along the bottom, right of the ship and left of the plant.
    auto olive = [](int r, int g, int b) { return r > 80 && g > 80 && b + 30 < r; };
    EXPECT_GT(f.countPixels(FrameBox{100, -210, 400, -140}, olive), 1500);
    EXPECT_GT(f.countPixels(FrameBox{-400, -210, -300, -140}, olive), 300);
    // The polyp standing on it, bent, in its red.
    auto red = [](int r, int g, int b) { return r > 150 && g < 110 && b < 110; };
    EXPECT_GT(f.countPixels(FrameBox{20, -100, 130, 0}, red), 3000);
    // The three rocks, thrown up and to the right from their path.
    EXPECT_GT(f.countPixels(FrameBox{200, 0, 400, 240}, [](int r, int g, int b) { return b > 180 && g > 180 && r < 230; }),
              2000);
}
