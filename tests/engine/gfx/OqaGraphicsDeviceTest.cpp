// The graphics service with a real window and OpenGL context (SDL's offscreen
// driver in headless runs); each test reads the frame back.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/GLCheck.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/TextureFilterListener.h"
#include "engine/gfx/VideoMode.h"
#include "platform/ByteBuffer.h"
#include "support/ChildProcess.h"
#include "support/GraphicsScene.h"
#include "support/LoggedEngine.h"
#include "support/PictureFixtures.h"
#include "support/TempHome.h"

namespace {

const char* const WINDOWED_320 = GraphicsScene::WINDOW_320x200;

// An untextured quad in world units on the plane z = 0.
void drawQuad(float left, float bottom, float right, float top, unsigned char alpha) {
    // With texturing on, the bound texture would tint the quad, and the tests compare plain white.
    // It is switched on again at the end for the code that draws textures.
    glDisable(GL_TEXTURE_2D);
    glColor4ub(255, 255, 255, alpha);
    glBegin(GL_QUADS);
    glVertex3f(left, bottom, 0);
    glVertex3f(right, bottom, 0);
    glVertex3f(right, top, 0);
    glVertex3f(left, top, 0);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

// Deriving from OqaBase is enough to be told about a restored presentation; the tests do not
// register the object anywhere.
struct RestoreCounter : OqaBase {
    int restored = 0;
    void onPresentationRestored() override { ++restored; }
};

// A GL texture that follows the filter setting.
struct FilteredTexture : TextureFilterListener {
    GLuint id = 0;
    int notified = 0;
    // Needs a running scene, since it uses the GL context and OQA->pGraphics.
    // setTextureRenderState() acts on the bound texture, so the new one is bound first.
    FilteredTexture() {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        OQA->pGraphics->setTextureRenderState();
    }
    // Deleting needs the context too. The textures are locals of a test body, so they are gone
    // before TearDown() drops the scene.
    ~FilteredTexture() override { glDeleteTextures(1, &id); }
    void onTextureFilterChanged() override {
        ++notified;
        // Another texture may be bound when the notice arrives, and the settings would go to that
        // one.
        glBindTexture(GL_TEXTURE_2D, id);
        OQA->pGraphics->setTextureRenderState();
    }
    // Asks OpenGL for the value in force, so a notice that never reached the driver is not taken
    // for a success. Leaves this texture bound.
    GLint filter(GLenum which) const {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, id);
        glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
        return value;
    }
};

class OqaGraphicsDevice : public testing::Test {
protected:
    TempHome home;
    std::unique_ptr<GraphicsScene> scene;

    void SetUp() override {
        SKIP_WITHOUT_WINDOW();
    }
    // Drops the scene while the fixture's folder still exists; home is declared before scene and
    // so is destroyed after it.
    void TearDown() override { scene.reset(); }
    // The log goes to the fixture's folder, which outlives the scene.
    void start(const char* configText = WINDOWED_320, bool bReleaseMode = false) {
        // The assignment builds the new scene before it deletes an old one. A test that starts
        // more than once therefore has to reset the scene in between, or two would exist at the
        // same time.
        scene = std::make_unique<GraphicsScene>(
            GraphicsScene::Setup{.configText = configText, .bReleaseMode = bReleaseMode, .bFreshHome = false});
    }
    std::string log() { return LoggedEngine::logTextIn(home); }
    int count(const std::string& text) {
        std::string all = log();
        int n = 0;
        // Steps on by one character after a hit, so overlapping matches would count too.
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(OqaGraphicsDevice, OpensTheConfiguredWindow) {
    struct Case {
        bool bReleaseMode;
        bool bSmallModes;  // 320x240 and 480x360 listed
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        start(WINDOWED_320, c.bReleaseMode);
        OqaGraphics& g = *scene->graphics;
        EXPECT_EQ(OQA->pGraphics, &g);
        EXPECT_NE(g.windowHandle, nullptr);
        EXPECT_NE(g.glContext, nullptr);
        EXPECT_FALSE(g.bFullScreen);
        EXPECT_EQ(g.windowWidth, 320);
        // The 200 rows asked for become 192: the logical screen is 800 x 480, and 320 * 480 / 800
        // = 192.
        EXPECT_EQ(g.windowHeight, 192);
        EXPECT_EQ(g.viewport.right, 320);
        EXPECT_EQ(g.viewport.bottom, 192);
        EXPECT_GT(g.desktopWidth, 0);
        EXPECT_EQ(g.renderScale, Vector(1.25f, 1.25f, 0.5f));

        // The modes form a linked list of BasicLink nodes, hence the cast. One of the two small
        // modes, 320x240, stands for both.
        bool bSmall = false;
        for (BasicLink* l = g.videoModes.firstChild; l; l = l->next) {
            const VideoMode* m = static_cast<VideoMode*>(l);
            if (m->width == 320 && m->height == 240) bSmall = true;
        }
        // The small mode is expected outside a release run and just where the desktop is at least
        // that large.
        EXPECT_EQ(bSmall, c.bSmallModes && g.desktopWidth >= 320 && g.desktopHeight >= 240);

        // A count of 1 in both rounds relies on each start beginning a new log.
        for (const char* line : {"OqaGraphics(): Starting...", "OqaGraphics(): Desktop resolution is ",
                                 "OqaGraphics(): Sorted adapter modes:", "OqaGraphics(): OpenGL GL_VERSION: ",
                                 "restorePresentation(): Notifying ", "OqaGraphics(): Started."})
            EXPECT_EQ(count(line), 1) << line;
        // Only the graphics service goes first: the rest of the scene must still stand for
        // OQA->pGraphics to be read below.
        scene->graphics.reset();
        EXPECT_EQ(OQA->pGraphics, nullptr);
        scene.reset();
    }
}

TEST_F(OqaGraphicsDevice, FrameClearColourFollowsTheReleaseFlag) {
    start();
    struct Case {
        bool bReleaseMode;
        uint32_t colour;
    };
    for (const Case c : {Case{false, opaque::RED}, Case{true, opaque::BLACK}}) {
        // Changed on a running scene: the clear colour is chosen anew at each
        // setInitialFrameRenderState(), not fixed when the service starts.
        OQA->bReleaseMode = c.bReleaseMode;
        scene->graphics->setInitialFrameRenderState();
        // Takes in the corners of the 320 x 192 window, so a clear that covers just part of it
        // fails.
        for (int x : {0, 160, 319})
            for (int y : {0, 96, 191}) EXPECT_TRUE(sameColour(pixelAt(x, y), c.colour)) << x << "," << y;
    }
    // Red, green and blue come from the low three bytes.
    scene->graphics->clearDevice(0xFF402010u);
    // The lowest byte, 0x10, is red, then 0x20 green and 0x40 blue.
    EXPECT_TRUE(sameColour(pixelAt(5, 5), rgba(0x10, 0x20, 0x40)));
    scene->graphics->present();
    EXPECT_EQ(scene->graphics->firstGLError, 0u);
}

TEST_F(OqaGraphicsDevice, TheLogicalScreenFillsTheViewportYUp) {
    start();
    scene->graphics->setInitialFrameRenderState();
    // The logical screen is x -400..400, y -240..240 on z = 0: the quadrant of
    // positive x and y is the window's top right.
    drawQuad(0, 0, 400, 240, 255);
    struct Case {
        int x, y;
        uint32_t colour;
    };
    // A window pixel is 160 + 0.4 * x and 96 + 0.4 * y of the logical position, with rows counted
    // from the bottom. So (240, 144) is logical (200, 120), inside the quad. The points near the
    // centre and the corner keep two or three pixels away from the edges, where rasterization
    // could go either way.
    const Case cases[] = {
        {240, 144, opaque::WHITE}, {317, 189, opaque::WHITE}, {162, 98, opaque::WHITE},
        {80, 144, opaque::RED},    {240, 48, opaque::RED},    {80, 48, opaque::RED},   {157, 93, opaque::RED},
    };
    for (const Case& c : cases) EXPECT_TRUE(sameColour(pixelAt(c.x, c.y), c.colour)) << c.x << "," << c.y;
}

TEST_F(OqaGraphicsDevice, DefaultsGoFullScreenWithBarsInTheClearColour) {
    // Release run: no small test modes, so the largest mode that fits is the desktop's.
    start("", true);
    // Switched off after the start, so the mode list is that of a release run but the frame is
    // cleared to red, which the bars are compared with.
    OQA->bReleaseMode = false;
    const OqaGraphics& g = *scene->graphics;
    ASSERT_TRUE(g.bFullScreen);
    // The bars in question lie above and below the picture. On a 1280 x 1024 desktop, for
    // instance, the picture takes 1280 * 480 / 800 = 768 rows and leaves 256 for them.
    EXPECT_EQ(g.windowWidth, g.desktopWidth);
    EXPECT_EQ(g.windowHeight, g.desktopHeight);
    if (g.viewport.top < 2) GTEST_SKIP() << "the desktop has the logical shape: no bars to look at";

    scene->graphics->setInitialFrameRenderState();
    // Covers the whole logical screen, so whatever stays red lies outside the viewport.
    drawQuad(-400, -240, 400, 240, 255);
    // OpenGL rows count from the bottom: the bottom bar is rows 0 .. top - 1.
    const int middle = g.windowWidth / 2;
    EXPECT_TRUE(sameColour(pixelAt(middle, 0), opaque::RED));
    EXPECT_TRUE(sameColour(pixelAt(middle, g.viewport.top - 1), opaque::RED));
    // The viewport's top row belongs to the picture while its bottom is exclusive: row bottom - 1
    // is still white and row bottom is already bar.
    EXPECT_TRUE(sameColour(pixelAt(middle, g.viewport.top), opaque::WHITE));
    EXPECT_TRUE(sameColour(pixelAt(middle, g.windowHeight / 2), opaque::WHITE));
    EXPECT_TRUE(sameColour(pixelAt(middle, g.viewport.bottom - 1), opaque::WHITE));
    EXPECT_TRUE(sameColour(pixelAt(middle, g.viewport.bottom), opaque::RED));
    EXPECT_TRUE(sameColour(pixelAt(middle, g.windowHeight - 1), opaque::RED));
}

TEST_F(OqaGraphicsDevice, AlphaZeroWritesNothingWhileBlending) {
    start();
    scene->graphics->setInitialFrameRenderState();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    // The quad is white but fully transparent, so the red of the clear must remain.
    drawQuad(-400, -240, 400, 240, 0);
    EXPECT_TRUE(sameColour(pixelAt(160, 96), opaque::RED));

    scene->graphics->useAlphaBlend(false);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    // The same quad without blending and alpha test: its alpha no longer counts and the white is
    // written.
    drawQuad(-400, -240, 400, 240, 0);
    EXPECT_TRUE(sameColour(pixelAt(160, 96), opaque::WHITE));
    scene->graphics->useAlphaBlend(true);
}

TEST_F(OqaGraphicsDevice, RestorePresentationRebuildsAndNotifiesLiveObjects) {
    start();
    // Created after start(), so the notice sent when the scene opened is not counted and
    // live.restored equals the round number. The other two must be passed over because of the
    // flags set on them.
    RestoreCounter live, inactive, doomed;
    inactive.bInactive = true;
    doomed.bDestroyRequested = true;
    // Two rounds show that a presentation which was itself rebuilt can be rebuilt again.
    for (int round = 1; round <= 2; ++round) {
        // Windows are told apart by SDL's ID, because a new window could land at the address of
        // the old one.
        const Uint32 before = SDL_GetWindowID(scene->graphics->windowHandle);
        EXPECT_TRUE(scene->graphics->restorePresentation(true));
        EXPECT_NE(scene->graphics->windowHandle, nullptr);
        EXPECT_NE(SDL_GetWindowID(scene->graphics->windowHandle), before);
        EXPECT_EQ(live.restored, round);
        // The new context has the frame state again.
        scene->graphics->setInitialFrameRenderState();
        EXPECT_TRUE(sameColour(pixelAt(10, 10), opaque::RED));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
    }
    EXPECT_EQ(inactive.restored, 0);
    EXPECT_EQ(doomed.restored, 0);
    // One notice from the start and one from each of the two rounds.
    EXPECT_EQ(count("restorePresentation(): Notifying "), 3);

    // With false and a presentation already in place the call succeeds without notifying anyone.
    EXPECT_TRUE(scene->graphics->restorePresentation(false));
    EXPECT_EQ(live.restored, 2);

    scene->graphics->releasePresentation();
    EXPECT_EQ(scene->graphics->windowHandle, nullptr);
    EXPECT_EQ(scene->graphics->glContext, nullptr);
    // A second release finds both handles null and must simply return.
    scene->graphics->releasePresentation();
}

TEST_F(OqaGraphicsDevice, OpenGLErrorsAreLoggedAndTheFirstKept) {
    start();
    EXPECT_EQ(scene->graphics->firstGLError, 0u);
    // 0x1234 names no OpenGL capability and so raises GL_INVALID_ENUM. The line after this one
    // computes this call's line number from its own, so nothing may come between the two, not even
    // a comment.
    OQA_GL(glEnable(0x1234));
    const int line = __LINE__ - 1;
    // The projection stack holds a single matrix here, so popping it underflows. That makes a
    // second error, which must be logged but must not replace the first one kept.
    glMatrixMode(GL_PROJECTION);
    OQA_GL(glPopMatrix());
    glMatrixMode(GL_MODELVIEW);
    EXPECT_EQ(scene->graphics->firstGLError, unsigned(GL_INVALID_ENUM));

    // The report quotes the statement as written and names the file without its folder.
    const std::string first = "TestBody(): OpenGL error: GL_INVALID_ENUM\n Statement: glEnable(0x1234)\n"
                              " Function: TestBody()\n File: OqaGraphicsDeviceTest.cpp\n Line: " +
                              std::to_string(line);
    EXPECT_EQ(count(first), 1) << log();
    EXPECT_EQ(count("OpenGL error: GL_STACK_UNDERFLOW\n Statement: glPopMatrix()"), 1);

    // A call without error logs nothing.
    scene->graphics->firstGLError = 0;
    scene->graphics->resetWorldTransform();
    EXPECT_EQ(scene->graphics->firstGLError, 0u);
    // The two errors from above are still in the log; resetWorldTransform() added none.
    EXPECT_EQ(count("OpenGL error"), 2);
}

TEST_F(OqaGraphicsDevice, TransformsReachOpenGL) {
    start();
    // OpenGL returns matrices column by column, the same layout as Matrix::m, so it can write into
    // the array directly.
    auto current = [](GLenum which) {
        Matrix m;
        glGetFloatv(which, m.m);
        return m;
    };
    // Compares bit by bit, so even 0 and -0 would differ: the matrices must be handed over and
    // read back without recalculation.
    auto same = [](const Matrix& a, const Matrix& b) { return memcmp(a.m, b.m, sizeof a.m) == 0; };

    // The projection shows the logical screen's corner (400, 240) at the top right.
    Matrix projection;
    // The view transform is OpenGL's projection matrix, kept here so that it can be put back at
    // the end.
    scene->graphics->getViewTransform(&projection);
    // The corner is multiplied out with all four coordinates because transformPoint() drops w,
    // which the projection needs for its division. After that division, 1 is the right or the
    // upper edge.
    const float corner[4] = {400, 240, 0, 1};
    float clip[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) clip[r] += projection.m[c * 4 + r] * corner[c];
    EXPECT_NEAR(clip[0] / clip[3], 1.0f, 1e-5f);
    EXPECT_NEAR(clip[1] / clip[3], 1.0f, 1e-5f);

    Matrix world;
    world.translate(10, 20, 0);
    world.rotateZ(0.5f);
    scene->graphics->setWorldTransform(&world);
    EXPECT_TRUE(same(current(GL_MODELVIEW_MATRIX), world));
    scene->graphics->resetWorldTransform();
    EXPECT_TRUE(same(current(GL_MODELVIEW_MATRIX), Matrix()));

    Matrix other;
    other.scale(2, 3, 4);
    scene->graphics->setViewTransform(&other);
    Matrix read;
    scene->graphics->getViewTransform(&read);
    EXPECT_TRUE(same(read, other));
    // Setting or reading the view must leave the modelview matrix selected, or a later world
    // transform would overwrite the projection.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    scene->graphics->setViewTransform(&projection);
    EXPECT_EQ(scene->graphics->firstGLError, 0u);
}

// Arguments of changePresentationParameters() are width, height, full screen, letterbox, linear
// filter and vsync; -1 leaves a size as it is.
TEST_F(OqaGraphicsDevice, FilterChangeReachesEveryTexture) {
    start();
    FilteredTexture a, b;
    ASSERT_EQ(a.filter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    // Options with the same size and window settings: applied at once.
    scene->graphics->changePresentationParameters(-1, -1, false, true, false, false);
    // The filter can change on the running presentation, so no restart may be asked for.
    EXPECT_FALSE(OQA->bRestartPresentation);
    for (const FilteredTexture* t : {&a, &b}) {
        EXPECT_EQ(t->notified, 1);
        EXPECT_EQ(t->filter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
        EXPECT_EQ(t->filter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    }
    // The same setting again tells nobody.
    scene->graphics->changePresentationParameters(-1, -1, false, true, false, true);
    // Only vsync differs in this call, and it is taken over without disturbing the textures.
    EXPECT_EQ(a.notified, 1);
    EXPECT_TRUE(scene->graphics->bUseVSync);
    scene->graphics->changePresentationParameters(-1, -1, false, true, true, false);
    for (const FilteredTexture* t : {&a, &b}) EXPECT_EQ(t->filter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_FALSE(OQA->bRestartPresentation);
    EXPECT_EQ(count("Restarting to apply configuration."), 0);
}

TEST_F(OqaGraphicsDevice, NewVideoConfigurationRestartsThePresentation) {
    struct Case {
        const char* name;
        int width, height;
        bool fullScreen, allowLetterbox;
        int expectW, expectH;
    };
    // A -1 keeps the configured value, not the size of the open window: the height stays 200
    // although the window has 192 rows. The last two cases keep both sizes and change one flag.
    const Case cases[] = {
        {"new width", 640, -1, false, true, 640, 200},
        {"new height", -1, 300, false, true, 320, 300},
        {"full screen", -1, -1, true, true, 320, 200},
        {"letterbox", -1, -1, false, false, 320, 200},
    };
    for (const Case& c : cases) {
        start();
        scene->graphics->changePresentationParameters(c.width, c.height, c.fullScreen, c.allowLetterbox, true, false);
        // The call stores the new settings and raises the flag; it does not rebuild the window
        // itself.
        EXPECT_TRUE(OQA->bRestartPresentation) << c.name;
        EXPECT_EQ(count("changePresentationParameters(): Restarting to apply configuration."), 1) << c.name;
        EXPECT_EQ(scene->graphics->videoModeWidth, c.expectW) << c.name;
        EXPECT_EQ(scene->graphics->videoModeHeight, c.expectH) << c.name;
        EXPECT_EQ(scene->graphics->bFullScreen, c.fullScreen) << c.name;
        EXPECT_EQ(scene->graphics->bAllowLetterbox, c.allowLetterbox) << c.name;
        // The running window is left as it is.
        EXPECT_EQ(scene->graphics->windowWidth, 320) << c.name;
        // Graphics and scene are dropped here because start() in the next round would otherwise
        // build a scene next to the old one.
        scene->graphics.reset();
        scene.reset();
    }
}

TEST_F(OqaGraphicsDevice, FatalErrorLeavesFullScreenAndReleasesTheWindow) {
    // A fatal error ends the process, so it happens in a child. The child's log goes to the
    // fixture's folder, where log() can read it afterwards.
    ChildResult r = runInChild([] {
        // The process ends inside: nothing here is deleted.
        GraphicsScene* scene = new GraphicsScene(GraphicsScene::Setup{.configText = WINDOWED_320, .bFreshHome = false});
        // As if the window were full screen: the report must leave it first.
        scene->graphics->bFullScreen = true;
        OQA_FATAL(L"Lost the %s.", L"device");
    });
    EXPECT_EQ(r.exitStatus, 255);
    EXPECT_NE(r.output.find("*** ERROR *** Error: Lost the device."), std::string::npos) << r.output;
    const std::string all = log();
    // The searches below begin at this position. The start of the scene had already logged a
    // notice of its own, and only lines after the error show what the error handling did.
    const size_t error = all.find("error(): Error: Lost the device.");
    ASSERT_NE(error, std::string::npos) << all;
    // The word windowed shows that full screen was left, although the flag had been set by hand
    // just before the error.
    EXPECT_NE(all.find("calcClosestMatchParameters(): Requested mode 320x200 windowed.", error), std::string::npos)
        << all;
    EXPECT_NE(all.find("restorePresentation(): Notifying ", error), std::string::npos) << all;
}
