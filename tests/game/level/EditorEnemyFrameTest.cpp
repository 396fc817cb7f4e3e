// Headless frames of editor enemies from the generated data set. While a
// level is edited: an enemy's line to its navigator, the navigator's
// numbered arrows and loop icon, a delay group's line and note, a mixer's
// lines and a simple group's numbered lines. In the game: a row of chickens
// from one group whose body frames step with their spawn indices. Read
// back, saved as PNGs for review and checked where each piece stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "game/controller/GameController.h"
#include "game/editor/ContextEditor.h"
#include "game/enemies/Razizor.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorEnemyChick.h"
#include "game/level/EditorEnemyGroupDelay.h"
#include "game/level/EditorEnemyGroupSimple.h"
#include "game/level/EditorEnemyMixer.h"
#include "game/level/EditorEnemyRazizor.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorNavStatic.h"
#include "game/level/EditorNavigator.h"
#include "platform/Color.h"
#include "support/EditorFrameScene.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PlacedObject.h"
#include "support/PngFile.h"
#include "support/ShipRig.h"
#include "support/SnapshotPixels.h"
#include "support/TestLevel.h"

namespace {

bool isEnemyFrameMagenta(uint32_t c) { return redOf(c) > 90 && blueOf(c) > 90 && greenOf(c) < 60; }
bool isEnemyFrameYellow(uint32_t c) { return redOf(c) > 90 && greenOf(c) > 90 && blueOf(c) < 60; }
bool isEnemyFrameRed(uint32_t c) { return redOf(c) > 90 && greenOf(c) < 50 && blueOf(c) < 50; }
bool isEnemyFrameLit(uint32_t c) { return redOf(c) + greenOf(c) + blueOf(c) > 90; }

}  // namespace

TEST(EditorEnemyFrame, LinksLinesAndNotesWhileEditing) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(EditorFrameScene::dataSetPath())) << EditorFrameScene::dataSetPath();
    EditorFrameScene frame;
    ASSERT_NE(GLOBAL->fontTiny, nullptr);

    auto editing = std::make_unique<EditingScope>();
    EditorLevel* level = editing->level;
    OqaBase* front = level->layers[EditorLevel::LAYER_FRONT].get();
    // Top left: a chick with its navigator (looping) and three commands.
    auto* chick = placeObject<EditorEnemyChick>(front, Vector(-320.0f, 170.0f, 0.0f));
    auto* navigator = placeObject<EditorNavigator>(front, Vector(-200.0f, 100.0f, 0.0f));
    navigator->loopMode = 2;
    chick->pNavigator.set(navigator);
    const Vector commandsAt[3] = {{-40.0f, 180.0f, 0.0f}, {60.0f, 100.0f, 0.0f}, {-40.0f, 20.0f, 0.0f}};
    for (int i = 0; i < 3; ++i) navigator->pCommand[i].set(placeObject<EditorNavStatic>(front, commandsAt[i]));
    // Bottom left: a delay group and its chick.
    auto* delay = placeObject<EditorEnemyGroupDelay>(front, Vector(-320.0f, -120.0f, 0.0f));
    delay->pContainedEnemy.set(placeObject<EditorEnemyChick>(front, Vector(-120.0f, -120.0f, 0.0f)));
    // Right: a mixer of two chicks and a simple group of two members.
    auto* mixer = placeObject<EditorEnemyMixer>(front, Vector(200.0f, 150.0f, 0.0f));
    mixer->pEnemyType[0].set(placeObject<EditorEnemyChick>(front, Vector(340.0f, 190.0f, 0.0f)));
    mixer->pEnemyType[1].set(placeObject<EditorEnemyChick>(front, Vector(340.0f, 60.0f, 0.0f)));
    auto* simple = placeObject<EditorEnemyGroupSimple>(front, Vector(140.0f, -180.0f, 0.0f));
    simple->pMember[0].set(placeObject<EditorEnemyChick>(front, Vector(340.0f, -60.0f, 0.0f)));
    simple->pMember[1].set(placeObject<EditorEnemyChick>(front, Vector(340.0f, -200.0f, 0.0f)));

    frame.draw(level);
    EXPECT_TRUE(frame.save("game-level-editor-enemies-frame.png"));
    const GraphicsScene::Snapshot shot = frame.scene.snapshot();

    // The chick's line to its navigator, half-way.
    EXPECT_GT(countSnapshotPixels(shot, -270, 125, -250, 145, isEnemyFrameMagenta), 5);
    // The navigator's arrows, half-way to each command, and their numbers.
    EXPECT_GT(countSnapshotPixels(shot, -140, 130, -100, 150, isEnemyFrameMagenta), 5);
    EXPECT_GT(countSnapshotPixels(shot, -90, 90, -50, 110, isEnemyFrameMagenta), 5);
    EXPECT_GT(countSnapshotPixels(shot, -140, 50, -100, 70, isEnemyFrameMagenta), 5);
    // The loop icon at the navigator plus (16, -16).
    EXPECT_GT(countSnapshotPixels(shot, -192, 76, -176, 92, isEnemyFrameLit), 20);
    // The delay group's line to its chick and its note above right.
    EXPECT_GT(countSnapshotPixels(shot, -240, -124, -200, -116, isEnemyFrameYellow), 10);
    EXPECT_GT(countSnapshotPixels(shot, -315, -122, -240, -104, isEnemyFrameLit), 20);
    // The mixer's red lines to its two kinds.
    EXPECT_GT(countSnapshotPixels(shot, 255, 160, 285, 180, isEnemyFrameRed), 5);
    EXPECT_GT(countSnapshotPixels(shot, 255, 95, 285, 115, isEnemyFrameRed), 5);
    // The simple group's lines to its members.
    EXPECT_GT(countSnapshotPixels(shot, 220, -130, 260, -110, isEnemyFrameMagenta), 5);
    EXPECT_GT(countSnapshotPixels(shot, 220, -200, 260, -180, isEnemyFrameMagenta), 5);

    // In the game only the enemies' own pictures show: no line, no loop icon.
    EditorLevel::theLevel = nullptr;
    frame.draw(level);
    const GraphicsScene::Snapshot game = frame.scene.snapshot();
    EXPECT_EQ(countSnapshotPixels(game, -270, 125, -250, 145, isEnemyFrameMagenta), 0);
    EXPECT_EQ(countSnapshotPixels(game, -240, -124, -200, -116, isEnemyFrameYellow), 0);
    EXPECT_EQ(countSnapshotPixels(game, 255, 160, 285, 180, isEnemyFrameRed), 0);
    EXPECT_GT(countSnapshotPixels(game, -192, 76, -176, 92, isEnemyFrameLit), 20);
    EditorLevel::theLevel = editing->level;
    editing.reset();
}

TEST(EditorEnemyFrame, ChickensOfOneGroupStepTheirBodyFrames) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(EditorFrameScene::dataSetPath()));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();
    // Each peer holds the same level in memory: a simple group of six
    // chickens in a row, each a frame further on than the one before.
    constexpr int32_t ROW = 50;
    auto makeLevel = [] {
        EditorLevel* level = makeTestLevel();
        auto* group = new EditorEnemyGroupSimple();
        group->editorObjectUID = ROW;
        level->miscList->appendChild(group);
        for (int i = 0; i < 6; ++i) {
            auto* chicken = new EditorEnemyRazizor();
            chicken->editorObjectUID = ROW + 1 + 2 * i;
            chicken->position = Vector(-300.0f + 120.0f * float(i), 0.0f, 0.0f);
            chicken->subSkin = i;
            chicken->subSkinDelta = 3;
            chicken->lookAt = 0;
            auto* navigator = new EditorNavigator();
            navigator->editorObjectUID = ROW + 2 + 2 * i;
            chicken->pNavigator.set(navigator);
            level->miscList->appendChild(chicken);
            level->miscList->appendChild(navigator);
            group->pMember[i].set(chicken);
        }
        return level;
    };
    for (GameController* gc : controllers) gc->getSceneryLoader().setLevel(makeLevel());
    GameObject* group = nullptr;
    rig.onServer([&] {
        auto* editor = static_cast<A99Object*>(
            EditorLevel::findObjectByUID(controllers[0]->getSceneryLoader().getLevel()->miscList.get(), ROW));
        int32_t index = 0;
        group = static_cast<GameObject*>(editor->spawnInGameObject(&index));
        editor->getSpawnedObjectList()->addChild(group);
    });
    rig.step(5);
    ASSERT_TRUE(rig.inLockStep(true, false));
    std::vector<int32_t> frames;
    for (BasicLink* link = rig.twinOnClient(group)->firstChild; link; link = link->next)
        if (auto* chicken = dynamic_cast<Razizor*>(static_cast<OqaBase*>(link))) frames.push_back(chicken->bodyFrame);
    // Member i at index i: frame i x 3 + i.
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 4, 8, 12, 16, 20}));

    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("game-level-chicken-row-frame.png")));
    // Each chicken stands at its place in the row.
    for (int i = 0; i < 6; ++i) {
        const int x = -300 + 120 * i;
        EXPECT_GT(f.countPixels(FrameBox{x - 20, -20, x + 20, 20},
                                [](int r, int g, int b) { return r + g + b > 90; }),
                  100)
            << i;
    }
}
