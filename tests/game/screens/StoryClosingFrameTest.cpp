// Frames of the planet and Earth scenes drawn headless from the generated
// data set: the water arrival at 30 s, the Earth return at 37 s, the device
// at 35 s and the rematch at 8 s. Each is read back, saved as a PNG for
// review and checked where its planet, ship, puppets, fan, battleship,
// bubble and subtitle belong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/gfx/Renderable.h"
#include "game/screens/StoryArrivalWaterPlanet.h"
#include "game/screens/StoryDeviceAssembled.h"
#include "game/screens/StoryEarthReturn.h"
#include "game/screens/StoryRematch.h"
#include "platform/ProgramRandom.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

const std::string APP_DIR = OQA_APP_DIR;

bool isLit(int r, int g, int b) { return r + g + b > 200; }
bool isWhite(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
bool isBlue(int r, int /*g*/, int b) { return b > 150 && b > r + 60; }
bool isGrey(int r, int g, int b) { return r > 70 && r < 210 && std::abs(r - g) < 20 && std::abs(g - b) < 30; }
bool isYellow(int r, int g, int b) { return r > 220 && g > 170 && b < 120; }

// The scene played to the time at 0.1 s steps, then drawn.
void playAndDraw(HudFrameRig& f, Context& scene, double until) {
    Oqa& engine = f.rig.engine;
    while (scene.time + 1e-9 < until) {
        engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
        engine.frameLimiter.frameTime += 0.1;
        ++engine.frameCount;
        f.rig.onClient([&] { scene.tickContext(0.0, 0.0); });
    }
    f.graphics->setInitialFrameRenderState();
    f.graphics->clearDevice(0xFF000000u);
    f.graphics->resetWorldTransform();
    f.rig.onClient([&] { scene.renderContext(); });
    f.graphics->flushDrawing();
    glFinish();
}

// One window for the suite: opening it is most of a test's time.
class StoryClosingFrame : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Asked once, before the window: the probe leaves no context current.
        unavailable = new std::string(GraphicsScene::unavailableReason());
        if (!unavailable->empty()) return;
        font = new ScopedFontLanguage(L"1252");
        f = new HudFrameRig();
    }
    static void TearDownTestSuite() {
        delete f;
        f = nullptr;
        delete font;
        font = nullptr;
        delete unavailable;
        unavailable = nullptr;
    }
    void SetUp() override {
        if (!unavailable->empty()) GTEST_SKIP() << *unavailable;
        ASSERT_TRUE(std::filesystem::exists(APP_DIR + "/QV5demo.dat"));
        ASSERT_NE(f, nullptr);
        seedProgramRandom(2026);
    }
    static HudFrameRig* f;
    static ScopedFontLanguage* font;
    static std::string* unavailable;
};
std::string* StoryClosingFrame::unavailable = nullptr;
HudFrameRig* StoryClosingFrame::f = nullptr;
ScopedFontLanguage* StoryClosingFrame::font = nullptr;

}  // namespace

TEST_F(StoryClosingFrame, WaterArrivalAtThirtySeconds) {
    std::unique_ptr<StoryArrivalWaterPlanet> scene;
    f->rig.onClient([&] { scene = std::make_unique<StoryArrivalWaterPlanet>(); });
    playAndDraw(*f, *scene, 30.0);
    EXPECT_TRUE(f->save(testOutputPath("story-water-arrival-30s.png")));
    // The planet right of and above the ship, the ship below the middle,
    // the hero's bubble opening to the left of it.
    EXPECT_GT(f->countPixels(FrameBox{40, 60, 160, 180}, isBlue), 1000) << "planet";
    EXPECT_GT(f->countPixels(FrameBox{-130, -90, -70, -30}, isLit), 100) << "ship";
    EXPECT_GT(f->countPixels(FrameBox{-300, -40, -125, 40}, isLit), 300) << "bubble";
    f->rig.onClient([&] { scene.reset(); });
}

TEST_F(StoryClosingFrame, EarthReturnAtThirtySevenSeconds) {
    std::unique_ptr<StoryEarthReturn> scene;
    f->rig.onClient([&] { scene = std::make_unique<StoryEarthReturn>(); });
    playAndDraw(*f, *scene, 37.0);
    EXPECT_TRUE(f->save(testOutputPath("story-earth-return-37s.png")));
    EXPECT_GT(scene->spawnLayer->getChildCount(), 250u);
    // The Earth, the ship, and puppets on the way between them.
    EXPECT_GT(f->countPixels(FrameBox{40, 0, 160, 120}, isBlue), 800) << "Earth";
    EXPECT_GT(f->countPixels(FrameBox{-130, -90, -70, -30}, isLit), 100) << "ship";
    EXPECT_GT(f->countPixels(FrameBox{-40, -30, 20, 30}, isLit), 100) << "puppets";
    f->rig.onClient([&] { scene.reset(); });
}

TEST_F(StoryClosingFrame, DeviceAtThirtyFiveSeconds) {
    std::unique_ptr<StoryDeviceAssembled> scene;
    f->rig.onClient([&] { scene = std::make_unique<StoryDeviceAssembled>(); });
    playAndDraw(*f, *scene, 35.0);
    EXPECT_TRUE(f->save(testOutputPath("story-device-35s.png")));
    EXPECT_EQ(scene->glow->color >> 24, 255u);
    EXPECT_GT(f->countPixels(FrameBox{40, 0, 160, 120}, isBlue), 1500) << "fan on the Earth";
    EXPECT_GT(f->countPixels(FrameBox{-130, -90, -70, -30}, isLit), 100) << "ship";
    f->rig.onClient([&] { scene.reset(); });
}

TEST_F(StoryClosingFrame, RematchAtEightSeconds) {
    std::unique_ptr<StoryRematch> scene;
    f->rig.onClient([&] { scene = std::make_unique<StoryRematch>(); });
    playAndDraw(*f, *scene, 8.0);
    EXPECT_TRUE(f->save(testOutputPath("story-rematch-8s.png")));
    // The battleship in the middle, the subtitle at the bottom.
    EXPECT_GT(f->countPixels(FrameBox{-90, -10, 90, 40}, isGrey), 1000) << "battleship";
    // Behind it the sun, no longer in shadow.
    EXPECT_GT(f->countPixels(FrameBox{-60, 40, 60, 90}, isYellow), 3000) << "sun";
    EXPECT_GT(f->countPixels(FrameBox{-300, -235, 300, -205}, isWhite), 100) << "subtitle";
    f->rig.onClient([&] { scene.reset(); });
}
