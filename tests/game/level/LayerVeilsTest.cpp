// The editing veils of a level's four parallax layers drawn together look
// as the layers' own veils drawn one by one: each frame is drawn both ways
// (an empty child put between two layers makes each layer veil itself) and
// compared pixel by pixel. On the data set's water level the veils drawn
// together write far fewer pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Quad.h"
#include "game/level/A99Object.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorLevel.h"
#include "game/level/LayerVeils.h"
#include "game/level/LevelFile.h"
#include "platform/WideText.h"
#include "support/EditorFrameScene.h"
#include "support/FragmentCount.h"
#include "support/GraphicsScene.h"
#include "support/TestLevel.h"

namespace {

constexpr int VEIL_SCREEN_PIXELS = 800 * 480;

// The frame with the level camera at (x, y, -400), the cameras ticked.
GraphicsScene::Snapshot veiledFrame(EditorFrameScene& frame, EditorLevel* level, float x, float y) {
    frame.scene.beginFrame(0xFF3080C0u);
    level->setCameraPosition(x, y, -400.0f);
    level->pCamera->tick(0.0, 0.0);
    for (auto& layer : level->layers) layer->pCamera->tick(0.0, 0.0);
    level->render();
    return frame.scene.snapshot();
}

// The same frame with each layer veiling itself: an empty child between
// the first two layers.
GraphicsScene::Snapshot layerByLayerFrame(EditorFrameScene& frame, EditorLevel* level, float x, float y) {
    auto* between = new OqaBase();
    level->insertChildAfter(between, level->layers[EditorLevel::LAYER_REARPARALLAX].get());
    GraphicsScene::Snapshot shot = veiledFrame(frame, level, x, y);
    level->unlinkChild(between);
    delete between;
    return shot;
}

// Every pixel's channels within the tolerance.
testing::AssertionResult sameFrames(const GraphicsScene::Snapshot& actual, const GraphicsScene::Snapshot& expected,
                                    int tolerance) {
    if (actual.pixels.size() != expected.pixels.size()) return testing::AssertionFailure() << "sizes differ";
    size_t differing = 0;
    size_t first = 0;
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
        const uint32_t a = actual.pixels[i], e = expected.pixels[i];
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((e >> shift) & 0xFF)));
        if (worst > tolerance && differing++ == 0) first = i;
    }
    if (differing == 0) return testing::AssertionSuccess();
    const int x = int(first % size_t(actual.width)), y = int(first / size_t(actual.width));
    char colours[48];
    std::snprintf(colours, sizeof colours, "%08x instead of %08x", actual.pixels[first], expected.pixels[first]);
    return testing::AssertionFailure() << differing << " pixels differ, the first at window (" << x << ", " << y
                                       << "): " << colours;
}

Quad* dataSetPicture(const wchar_t* name) {
    return OQA->pResourceManager ? dynamic_cast<Quad*>(OQA->pResourceManager->find(name, true)) : nullptr;
}

A99Object* placeObject(ContextParallaxLayer* layer, Quad* picture, float x, float y, float scale) {
    auto* object = new A99Object();
    object->pSkin = picture;
    object->position = Vector(x, y, 0.0f);
    object->setScale(scale);
    object->updateVisuals();
    layer->appendChild(object);
    return object;
}

}  // namespace

TEST(LayerVeils, VeilsDrawnTogetherLookAsOneByOne) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(EditorFrameScene::dataSetPath())) << EditorFrameScene::dataSetPath();
    EditorFrameScene frame;
    Quad* rock = dataSetPicture(L"underwaterRock:0");
    ASSERT_NE(rock, nullptr);

    // Pictures in some layers, overlapping; a skinless object (its marker
    // and label: drawn anywhere as far as the veils know); camera places.
    const struct {
        const char* name;
        bool bRearParallax, bRear, bFront, bFrontParallax, bMarker;
        float cameraX, cameraY;
    } cases[] = {
        {"no object", false, false, false, false, false, 0.0f, 0.0f},
        {"a picture in the rear parallax layer", true, false, false, false, false, 0.0f, 0.0f},
        {"pictures in four layers", true, true, true, true, false, 0.0f, 0.0f},
        {"pictures in four layers, the camera moved", true, true, true, true, false, 130.5f, -77.25f},
        {"a marker in the rear layer and pictures", true, false, true, true, true, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditingScope editing;
        EditorLevel* level = editing.level;
        if (c.bRearParallax)
            placeObject(level->layers[EditorLevel::LAYER_REARPARALLAX].get(), rock, -200.0f, 20.0f, 1.5f);
        if (c.bRear) placeObject(level->layers[EditorLevel::LAYER_REAR].get(), rock, -120.0f, 60.0f, 1.0f);
        if (c.bFront) placeObject(level->layers[EditorLevel::LAYER_FRONT].get(), rock, 150.0f, -90.0f, 2.0f);
        if (c.bFrontParallax)
            placeObject(level->layers[EditorLevel::LAYER_FRONTPARALLAX].get(), rock, -60.0f, -40.0f, 0.7f);
        if (c.bMarker) {
            auto* marker = new A99Object();
            marker->position = Vector(100.0f, 150.0f, 0.0f);
            marker->updateVisuals();
            level->layers[EditorLevel::LAYER_REAR]->appendChild(marker);
        }
        const GraphicsScene::Snapshot together = veiledFrame(frame, level, c.cameraX, c.cameraY);
        const GraphicsScene::Snapshot oneByOne = layerByLayerFrame(frame, level, c.cameraX, c.cameraY);
        EXPECT_TRUE(sameFrames(together, oneByOne, 2));
    }
}

TEST(LayerVeils, WaterLevelLooksTheSameWithFewerPixels) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(EditorFrameScene::dataSetPath())) << EditorFrameScene::dataSetPath();
    EditorFrameScene frame;
    frame.scene.files.useWad(utf8ToWide(std::string(OQA_APP_DIR) + "/QV5demo.dat.levels"));
    EditorLevel* const previous = EditorLevel::theLevel;
    std::wstring reason;
    std::unique_ptr<EditorLevel> level(LevelFile::load(L"./levels/water.lev", &reason, LevelFile::FOR_EDITING,
                                                       [](EditorLevel* l) { EditorLevel::theLevel = l; }));
    EditorLevel::theLevel = previous;
    ASSERT_TRUE(level && level->editor) << wideToUtf8(reason);
    EditingScope editing(level.get());

    // At the rail's start and further on, over the ground.
    for (const float d : {0.0f, 1500.0f}) {
        SCOPED_TRACE(d);
        const Vector at = level->getCameraRailPosition(d);
        const GraphicsScene::Snapshot together = veiledFrame(frame, level.get(), at.x, at.y);
        const GraphicsScene::Snapshot oneByOne = layerByLayerFrame(frame, level.get(), at.x, at.y);
        EXPECT_TRUE(sameFrames(together, oneByOne, 2));

        const FragmentCount fewer =
            countFragments(*frame.scene.graphics, [&] { veiledFrame(frame, level.get(), at.x, at.y); });
        const FragmentCount all =
            countFragments(*frame.scene.graphics, [&] { layerByLayerFrame(frame, level.get(), at.x, at.y); });
        if (!fewer.bCounted) continue;
        // Four veils of a screen each one by one; together the layers draw over a part of it.
        EXPECT_GT(all.written, 4u * VEIL_SCREEN_PIXELS);
        EXPECT_LT(fewer.written + 3u * VEIL_SCREEN_PIXELS / 2u, all.written);
    }
}
