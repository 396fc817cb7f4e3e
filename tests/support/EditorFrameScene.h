#pragma once
// Headless frames of a level being edited, drawn from the generated data
// set: the 800 x 480 window reading the data archive, the editor's
// services, an input service, an application object (its detail setting
// given) and the data set's resources and fonts, all for the scene's
// lifetime. The caller has checked that the archive exists.
//
//   ASSERT_TRUE(std::filesystem::exists(EditorFrameScene::dataSetPath()));
//   EditorFrameScene frame;
//   EditingScope editing;
//   frame.draw(editing.level);
//   EXPECT_TRUE(frame.save("editing.png"));
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/EditorFrameServices.h"
#include "support/GraphicsScene.h"
#include "support/SessionInput.h"
#include "support/ShipRig.h"

class EditorLevel;

struct EditorFrameScene {
    GraphicsScene scene;
    EditorFrameServices services;
    SessionInput session;
    TestGlobal global;

    // The data set built beside the tests.
    static std::string dataSetPath();

    explicit EditorFrameScene(int32_t detailLevel = 0);
    EditorFrameScene(const EditorFrameScene&) = delete;
    EditorFrameScene& operator=(const EditorFrameScene&) = delete;

    // A frame cleared to the colour with the level drawn from (0, 0, -400),
    // its cameras and its layers' cameras ticked first.
    void draw(EditorLevel* level, uint32_t clearColor = 0xFF000000u);
    // The frame read back and saved under the test's output folder.
    testing::AssertionResult save(const std::string& png) const;
};
