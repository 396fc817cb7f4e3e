#pragma once
// A fixture for headless frames of effects from the generated demo data set:
// a window whose file manager reads the data archive and a resource list,
// the engine's for the test, with the pictures the test loads from it, each
// frame also as "name:index". Skipped where no window can be opened.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/Texture.h"
#include "support/GraphicsScene.h"

class Skin;

class EffectFrameTest : public testing::Test {
protected:
    // What the frame is cleared to, and what a lit pixel differs from.
    uint32_t background = 0xFF000000u;
    std::unique_ptr<GraphicsScene> scene;
    std::unique_ptr<ResourceManager> resources;
    std::vector<std::unique_ptr<Texture>> textures;

    explicit EffectFrameTest(uint32_t background) : background(background) {}
    ~EffectFrameTest() override;

    void SetUp() override;
    void TearDown() override;

    // Loads the picture from the archive's file and registers it under the name.
    Texture* loadPicture(const std::wstring& name, const std::wstring& file, int flags = 0);
    // The same from "gfx/<name>.tga".
    Texture* loadPicture(const std::wstring& name, int flags = 0);
    // A registered frame such as "spark:0"; fatal when missing.
    Skin* skin(const std::wstring& name) const;

    // Clears to the background, draws, reads the frame back and saves it as a
    // PNG under the test output folder.
    GraphicsScene::Snapshot drawFrame(const std::function<void()>& draw, const std::string& png);
    // Pixels on every other row and column of the logical box that pass the test.
    static int countPixels(const GraphicsScene::Snapshot& shot, int left, int bottom, int right, int top,
                           const std::function<bool(uint32_t)>& test);
    // Of those, the ones that differ from the background by more than 40 in a channel.
    int litPixels(const GraphicsScene::Snapshot& shot, int left, int bottom, int right, int top) const;
};
