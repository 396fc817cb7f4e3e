// Screenshots of a running graphics device (SDL's offscreen driver in
// headless runs), written by the path's ending and read back from disk.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TimeKeeper.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "platform/WideText.h"
#include "support/ChildProcess.h"
#include "support/GraphicsScene.h"
#include "support/TempHome.h"

namespace {

// A 320 x 192 window (the logical shape in 320 x 200) writing into the
// test's own user folder, which a child process shares.
const GraphicsScene::Setup WINDOW_320 = {.configText = GraphicsScene::WINDOW_320x200, .bFreshHome = false};

// The upper half of the logical screen in white over the red clear colour.
void drawUpperHalfWhite() {
    // The frame state is set first, so the quad is drawn on top of whatever it prepares and not
    // wiped by it.
    OQA->pGraphics->setInitialFrameRenderState();
    // With texturing off, the vertex colour alone decides the pixels. It is switched on again
    // after the quad, so later drawing does not inherit the change.
    glDisable(GL_TEXTURE_2D);
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_QUADS);
    // The origin is the centre of the screen and y grows upward, so y from 0 to 240 is the upper
    // half.
    glVertex3f(-400, 0, 0);
    glVertex3f(400, 0, 0);
    glVertex3f(400, 240, 0);
    glVertex3f(-400, 240, 0);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

// Gives engine.frame() a known picture to draw, so a screenshot taken during the frame can be
// checked like the ones drawn directly.
class WhiteTopContext : public Context {
public:
    void renderContext() override { drawUpperHalfWhite(); }
};

// When kind is empty, the other fields keep their zeros and say nothing about the file.
struct Decoded {
    std::string kind;  // "jpeg", "tga" or "" when the file is missing or unreadable
    int width = 0, height = 0;
    uint32_t top = 0, bottom = 0;  // a pixel of the middle column, rows 10 from each end
};

// Judges a file by its contents, not its name, so a wrong writer behind a right ending is noticed.
Decoded decodeFile(const std::string& path) {
    const std::string bytes = readFileBytes(path);
    Decoded d;
    ImageCodec codec;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // A JPEG starts with the byte 0xFF, and the size test keeps an empty file from being indexed.
    // TGA has no such opening mark, so it is tried second, on anything not taken as a JPEG.
    if (bytes.size() > 2 && uint8_t(bytes[0]) == 0xFF && codec.decodeJPG(data, int(bytes.size())))
        d.kind = "jpeg";
    else if (codec.decodeTGA(data, int(bytes.size())))
        d.kind = "tga";
    else
        return d;
    d.width = codec.width;
    d.height = codec.height;
    // Pixels are stored row by row from the top. At 320 x 192 this is index 10 * 320 + 160 = 3360,
    // and the bottom sample is in row 181, ten above the last row. The picture needs at least 11
    // rows.
    d.top = codec.pixels[10 * codec.width + codec.width / 2];
    d.bottom = codec.pixels[(codec.height - 11) * codec.width + codec.width / 2];
    return d;
}

// JPEG is lossy, so the colours are compared with a slack of 8 instead of exactly.
void expectColour(uint32_t pixel, int r, int g, int b, const std::string& what) {
    EXPECT_TRUE(sameColour(pixel, rgba(r, g, b), 8)) << what;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    // With the error code overload, a folder that can't be opened gives an empty list instead of
    // an exception. The order of the names is unspecified.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    return names;
}

// The scene is not made in SetUp, because the fatal error test must create its device in the child
// process only. The other tests call start() first.
class Screenshot : public testing::Test {
protected:
    TempHome home;
    std::unique_ptr<GraphicsScene> scene;

    void SetUp() override {
        SKIP_WITHOUT_WINDOW();
    }
    void start() { scene = std::make_unique<GraphicsScene>(WINDOW_320); }
    // Runs before the fixture's members are destroyed, so the device goes while the user folder
    // still exists. A scene that was never started is simply null here.
    void TearDown() override { scene.reset(); }
    std::string folder() const { return home.userDataFolder(); }
    // The name is appended directly, so the folder has to end in a separator.
    std::wstring widePath(const std::string& name) const { return utf8ToWide(folder() + name); }
};

}  // namespace

TEST_F(Screenshot, IsAnUprightJpegOfTheWindowAtQuality60) {
    start();
    // The sampled rows and the expected picture size depend on this, so a wrong window stops the
    // test here.
    ASSERT_EQ(scene->graphics->windowWidth, 320);
    ASSERT_EQ(scene->graphics->windowHeight, 192);
    drawUpperHalfWhite();
    scene->graphics->saveScreenshot(widePath("shot.jpg"));

    const Decoded d = decodeFile(folder() + "shot.jpg");
    ASSERT_EQ(d.kind, "jpeg");
    EXPECT_EQ(d.width, 320);
    EXPECT_EQ(d.height, 192);
    // OpenGL counts rows from the bottom up. A grab written without flipping would have red at the
    // top and white at the bottom.
    expectColour(d.top, 255, 255, 255, "top");
    expectColour(d.bottom, 255, 0, 0, "bottom");

    // Baseline, and quality 60 scales the first luminance step 16 to 13.
    const std::string bytes = readFileBytes(folder() + "shot.jpg");
    EXPECT_NE(bytes.find("\xFF\xC0"), std::string::npos);
    // After the two marker bytes come two length bytes and one byte for precision and table
    // number, so the first step is at offset 5. Quality 60 gives a scale of 200 - 2 * 60 = 80
    // percent, and (16 * 80 + 50) / 100 is 13 in whole numbers.
    const size_t dqt = bytes.find("\xFF\xDB");
    ASSERT_NE(dqt, std::string::npos);
    EXPECT_EQ(uint8_t(bytes[dqt + 5]), 13);
}

TEST_F(Screenshot, TheEndingChoosesTheWriter) {
    start();
    drawUpperHalfWhite();
    struct Case {
        const char* name;
        const char* kind;
    };
    // Just the last ending counts, as "a.tga.jpg" and "a.jpg.tga" show, and its case matters. An
    // unknown ending or a folder that does not exist must produce no picture.
    const Case cases[] = {
        {"a.jpg", "jpeg"},     {"a.tga", "tga"},  {"a.tga.jpg", "jpeg"}, {"a.jpg.tga", "tga"},
        {"a.JPG", ""},         {"a.jpg.png", ""}, {"a.jpgx", ""},        {"no/folder/a.jpg", ""},
    };
    for (const Case& c : cases) {
        // The picture was drawn once, before the loop, so each save must leave the frame intact
        // for the next one.
        scene->graphics->saveScreenshot(widePath(c.name));
        const Decoded d = decodeFile(folder() + c.name);
        EXPECT_EQ(d.kind, c.kind) << c.name;
        if (d.kind.empty()) {
            // An empty kind could also mean a damaged file, so this checks that no bytes were
            // written at all.
            EXPECT_EQ(readFileBytes(folder() + c.name), "") << c.name;
            continue;
        }
        EXPECT_EQ(d.width, 320) << c.name;
        EXPECT_EQ(d.height, 192) << c.name;
        expectColour(d.top, 255, 255, 255, std::string(c.name) + " top");
        expectColour(d.bottom, 255, 0, 0, std::string(c.name) + " bottom");
    }
    // The TGA keeps the frame exactly.
    const Decoded tga = decodeFile(folder() + "a.tga");
    // The mask drops alpha. Red is in the lowest byte, so pure red reads as 0x0000FF.
    EXPECT_EQ(tga.top & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(tga.bottom & 0xFFFFFF, 0x0000FFu);
}

TEST_F(Screenshot, GrabFrameNeedsAWindow) {
    start();
    // Without a presentation there is nothing to read from: the grab returns null, and the save
    // must cope with that and leave no file.
    scene->graphics->releasePresentation();
    EXPECT_EQ(scene->graphics->grabFrame(), nullptr);
    scene->graphics->saveScreenshot(widePath("none.jpg"));
    EXPECT_EQ(readFileBytes(folder() + "none.jpg"), "");
}

TEST_F(Screenshot, TheServiceOwnsTheCrashHook) {
    start();
    EXPECT_NE(oqaCrashScreenshotHook, nullptr);
    drawUpperHalfWhite();
    EXPECT_TRUE(oqaCrashScreenshotHook(widePath("hook.jpg")));
    EXPECT_EQ(decodeFile(folder() + "hook.jpg").kind, "jpeg");
    // Destroys just the graphics service, with the rest of the scene still alive. The hook must be
    // cleared with it, or a later crash would call into a dead device.
    scene->graphics.reset();
    EXPECT_EQ(oqaCrashScreenshotHook, nullptr);
}

TEST_F(Screenshot, FatalErrorSavesTheCrashScreenshot) {
    // The device is made in the child: a fork does not carry the GL driver's threads.
    ChildResult r = runInChild([] {
        // The process ends inside: nothing here is deleted.
        new GraphicsScene(WINDOW_320);
        drawUpperHalfWhite();
        OQA_FATAL(L"Lost the %s.", L"plot");
    });
    // The system keeps the low eight bits of an exit code, so -1 arrives as 255.
    EXPECT_EQ(r.exitStatus, 255);
    const Decoded d = decodeFile(folder() + "crash.QV5demo.jpg");
    ASSERT_EQ(d.kind, "jpeg") << testing::PrintToString(filesIn(folder()));
    EXPECT_EQ(d.width, 320);
    EXPECT_EQ(d.height, 192);
    expectColour(d.top, 255, 255, 255, "top");
    expectColour(d.bottom, 255, 0, 0, "bottom");
}

TEST_F(Screenshot, F9InTheFrameSavesOneScreenshotPerPress) {
    start();
    Oqa& engine = scene->device.engine;
    engine.pTimeKeeper = new TimeKeeper();
    // A tiny period keeps the limiter from holding up the four frames.
    engine.frameLimiter.setPeriod(0.001);
    engine.pInput = new OqaInput();
    WhiteTopContext root;

    // Down, held, up, down again: two screenshots.
    for (bool bDown : {true, true, false, true}) {
        // The first frame sees a new press and saves, the second sees the key held, the third sees
        // it released, and the fourth sees a new press and saves again.
        engine.pInput->liveKeyState[DIK_F9] = bDown;
        engine.frame(&root);
    }

    // Both shots can fall within the same second, so the number after the time has to tell them
    // apart. With equal names the second would replace the first and the count would be 1.
    const std::regex pattern(R"(QV5demo \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d \d+\.\d{3}\.jpg)");
    std::vector<std::string> shots;
    for (const std::string& name : filesIn(folder()))
        if (std::regex_match(name, pattern)) shots.push_back(name);
    ASSERT_EQ(shots.size(), 2u) << testing::PrintToString(filesIn(folder()));
    for (const std::string& name : shots) {
        const Decoded d = decodeFile(folder() + name);
        ASSERT_EQ(d.kind, "jpeg") << name;
        EXPECT_EQ(d.width, 320);
        expectColour(d.top, 255, 255, 255, name + " top");
        expectColour(d.bottom, 255, 0, 0, name + " bottom");
    }

    delete engine.pInput;
    // The engine outlives this test body, so it must not keep pointers to the deleted objects.
    engine.pInput = nullptr;
    delete engine.pTimeKeeper;
    engine.pTimeKeeper = nullptr;
}
