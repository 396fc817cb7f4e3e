// One headless frame of a level being edited, drawn with the data set's
// pictures and fonts, read back, saved as a PNG for review and checked
// where each editing aid belongs: the labelled markers of skinless
// objects, the rail nodes' view rectangles, arrows and numbered circles,
// the inspected object's measuring aid and chain circles. A second frame of
// the same level in the game shows none of them. A label wholly outside the
// view is not drawn; one whose marker lies outside still shows its part.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "game/editor/ContextEditor.h"
#include "game/level/A99Object.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "support/EditorFrameScene.h"
#include "support/GraphicsScene.h"
#include "support/SnapshotPixels.h"
#include "support/TestLevel.h"

namespace {

// Rail and measuring-aid colours as drawn: cyan and blue.
bool isRailCyan(uint32_t c) { return redOf(c) < 60 && greenOf(c) > 60 && blueOf(c) > 60 && greenOf(c) > redOf(c) + 40; }
bool isMeasureBlue(uint32_t c) { return blueOf(c) > 150 && redOf(c) < 60 && greenOf(c) < 170 && greenOf(c) > 60; }
bool isChainGreen(uint32_t c) { return greenOf(c) > 150 && redOf(c) < 80 && blueOf(c) < 80; }
bool isEditorFrameLit(uint32_t c) { return redOf(c) + greenOf(c) + blueOf(c) > 90; }

// Rail nodes: a rail start at (-250, -100) at zoom 0.3, a plain node at
// (0, 0) at zoom 0.2, a rail start at (250, 100) at zoom 0.3.
void addEditorFrameRail(EditorLevel* level) {
    const struct {
        float x, y, zoom;
        int32_t type;
    } nodes[] = {{-250, -100, 0.3f, 2}, {0, 0, 0.2f, 0}, {250, 100, 0.3f, 2}};
    for (const auto& n : nodes) {
        auto* node = new EditorCameraRailNode();
        node->position = Vector(n.x, n.y, 0.0f);
        node->nodeType = n.type;
        node->cameraZoomFactor = n.zoom;
        node->updateVisuals();
        level->cameraRailNodeList->appendChild(node);
    }
    level->numberCameraRail();
}

}  // namespace

TEST(EditorFrame, LevelBeingEditedShowsItsAids) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(EditorFrameScene::dataSetPath())) << EditorFrameScene::dataSetPath();
    EditorFrameScene frame;
    ASSERT_NE(GLOBAL->fontTiny, nullptr);

    auto editing = std::make_unique<EditingScope>();
    EditorLevel* level = editing->level;
    addEditorFrameRail(level);
    // Two skinless objects: the inspected one at (-200, 150) in the front
    // layer with the other chained behind it at (200, -150) in the rear
    // layer, drawn first, so that its circle shows over its marker.
    ContextParallaxLayer* front = level->layers[EditorLevel::LAYER_FRONT].get();
    auto* inspected = new A99Object();
    inspected->position = Vector(-200.0f, 150.0f, 0.0f);
    inspected->updateVisuals();
    front->appendChild(inspected);
    auto* chained = new A99Object();
    chained->position = Vector(200.0f, -150.0f, 0.0f);
    chained->updateVisuals();
    level->layers[EditorLevel::LAYER_REAR]->appendChild(chained);
    inspected->pNextSelected.set(chained);
    editing->editor()->editObject(inspected);
    // Left Shift held with the pointer at (-100, 100): the measuring aid.
    frame.session.input->keyState[DIK_LSHIFT] = 1;
    front->pointerPos = Vector(-100.0f, 100.0f, 0.0f);

    frame.draw(level);
    EXPECT_TRUE(frame.save("game-level-editing-frame.png"));
    const GraphicsScene::Snapshot shot = frame.scene.snapshot();

    // The markers (32 x 32 icons) with their labels.
    EXPECT_GT(countSnapshotPixels(shot, -216, 134, -184, 166, isEditorFrameLit), 150);
    EXPECT_GT(countSnapshotPixels(shot, 184, -166, 216, -134, isEditorFrameLit), 150);
    // The view rectangles' edges: the first node's left edge at x = -370,
    // the plain node's top edge at y = 48, the last node's right edge at 370.
    EXPECT_GT(countSnapshotPixels(shot, -372, -140, -368, -60, isRailCyan), 40);
    EXPECT_GT(countSnapshotPixels(shot, -60, 46, -20, 50, isRailCyan), 20);
    EXPECT_GT(countSnapshotPixels(shot, 368, 60, 372, 140, isRailCyan), 40);
    // The rail starts' circles (radius 32) and numbers 0 and 1.
    EXPECT_GT(countSnapshotPixels(shot, -250 - 34, -100 - 4, -250 - 29, -100 + 4, isRailCyan), 2);
    EXPECT_GT(countSnapshotPixels(shot, 250 + 29, 100 - 4, 250 + 34, 100 + 4, isRailCyan), 2);
    EXPECT_GT(countSnapshotPixels(shot, -258, -108, -242, -92, isRailCyan), 10);
    EXPECT_GT(countSnapshotPixels(shot, 242, 92, 258, 108, isRailCyan), 10);
    // The arrow between the first two nodes, at its middle.
    EXPECT_GT(countSnapshotPixels(shot, -135, -60, -115, -40, isRailCyan), 3);
    // The measuring aid: the arrow half-way and the three lines of text
    // below the pointer.
    EXPECT_GT(countSnapshotPixels(shot, -155, 120, -145, 130, isMeasureBlue), 3);
    EXPECT_GT(countSnapshotPixels(shot, -100, 55, -40, 90, isMeasureBlue), 10);
    // The chain: a green circle round the chained object (radius 16 or its bounds).
    EXPECT_GT(countSnapshotPixels(shot, 150, -170, 250, -130, isChainGreen), 10);

    // The same level in the game: no marker, no rail aid, no measuring aid.
    editing->editor()->editObject(nullptr);
    EditorLevel::theLevel = nullptr;
    frame.draw(level);
    const GraphicsScene::Snapshot game = frame.scene.snapshot();
    EXPECT_EQ(countSnapshotPixels(game, -400, -240, 400, 240, isEditorFrameLit), 0);
    EditorLevel::theLevel = level;
    frame.session.input->keyState[DIK_LSHIFT] = 0;
    editing.reset();
}

TEST(EditorFrame, LabelsWhollyOutsideTheViewAreNotDrawn) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(EditorFrameScene::dataSetPath())) << EditorFrameScene::dataSetPath();
    EditorFrameScene frame;
    ASSERT_NE(GLOBAL->fontTiny, nullptr);
    EditingScope editing;
    EditorLevel* level = editing.level;
    auto drawn = [&] {
        OQA->renderablesDrawn = 0;
        frame.draw(level);
        return OQA->renderablesDrawn;
    };
    const int alone = drawn();

    // A skinless object far off the view: neither its marker nor its label.
    auto* far = new A99Object();
    far->position = Vector(5000.0f, 3000.0f, 0.0f);
    far->updateVisuals();
    level->miscList->appendChild(far);
    EXPECT_EQ(drawn(), alone);

    // One three times the size whose marker ends left of the view: the
    // label, wider than the marker, still shows inside it.
    auto* edge = new A99Object();
    edge->position = Vector(-452.0f, 0.0f, 0.0f);
    edge->setScale(3.0f);
    edge->updateVisuals();
    level->miscList->appendChild(edge);
    drawn();
    EXPECT_GT(countSnapshotPixels(frame.scene.snapshot(), -400, -30, -380, 30, isEditorFrameLit), 5);
}
