// The frame's OpenGL error watch on a real headless window: an error seen
// after presenting releases the presentation, the next frames bring it back,
// and the eleventh error within a thousand frames ends the program.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/MemoryCounters.h"
#include "engine/core/Oqa.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/GLCheck.h"
#include "engine/gfx/OqaGraphics.h"
#include "support/ChildProcess.h"
#include "support/GraphicsScene.h"
#include "support/HeadlessDevice.h"
#include "support/TempHome.h"

namespace {

// Draws nothing; while bFault is set its render makes a real OpenGL error.
class FaultyContext : public Context {
public:
    bool bFault = false;
    void tickContext(double, double) override {}
    void renderContext() override {
        if (bFault) OQA_GL(glEnable(0));  // GL_INVALID_ENUM
    }
};

// Holds texture bytes and gives them up when the presentation is released,
// as a texture purges its pixels.
class PurgeableBytes : public OqaBase {
public:
    int held;
    explicit PurgeableBytes(int bytes) : held(bytes) { textureBytes += held; }
    void onOQAmodeChange(int oldMode, int newMode) override {
        if (oldMode == MODE_INACTIVE && newMode == MODE_RELEASED) {
            textureBytes -= held;
            held = 0;
        }
    }
};

// In a process of its own: from the given frame count, one OpenGL error per
// round, each round followed by the frames that restore the presentation.
// Prints the final mode and frame count. Nothing is deleted: a fatal error
// may end the process anywhere.
void runErrorRounds(int firstFrameCount, int rounds) {
    HeadlessDevice* device = new HeadlessDevice(GraphicsScene::WINDOW_800x480);
    Oqa& engine = device->engine;
    engine.pTimeKeeper = new TimeKeeper();
    engine.frameLimiter.setPeriod(0.001);
    new OqaGraphics();
    new PurgeableBytes(10000);
    FaultyContext* root = new FaultyContext();
    engine.frameCount = firstFrameCount;
    for (int i = 0; i < rounds; ++i) {
        root->bFault = true;
        engine.frame(root);  // ticks, errs, releases
        root->bFault = false;
        engine.frame(root);  // restores, inactive
        engine.frame(root);  // running again
    }
    printf("mode %d, frame %d\n", engine.oqaMode, engine.frameCount);
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(OqaFrame, OpenGLErrorsReleaseThePresentationAndTheEleventhIsFatal) {
    SKIP_WITHOUT_WINDOW();
    struct Case {
        const char* name;
        int firstFrameCount;
        int rounds;
        bool bFatal;
        const char* firstWarning;
        const char* finalState;  // printed when the rounds end normally
    } cases[] = {
        {"ten errors", 0, 10, false, "frame(): WARNING: Frame 1 OpenGL error is GL_INVALID_ENUM!\n",
         "mode 3, frame 10\n"},
        {"eleventh error", 0, 11, true, "frame(): WARNING: Frame 1 OpenGL error is GL_INVALID_ENUM!\n", ""},
        {"eleventh just before frame 1000", 988, 11, true,
         "frame(): WARNING: Frame 989 OpenGL error is GL_INVALID_ENUM!\n", ""},
        {"frame 1000 starts a new count", 995, 11, false,
         "frame(): WARNING: Frame 996 OpenGL error is GL_INVALID_ENUM!\n", "mode 3, frame 1006\n"},
    };
    for (const Case& c : cases) {
        TempHome home;
        ChildResult r = runInChild([&c] { runErrorRounds(c.firstFrameCount, c.rounds); });
        const std::string log = readFileBytes(home.userDataFolder() + "QV5demo.log");
        EXPECT_EQ(r.exitStatus, c.bFatal ? 255 : 0) << c.name << "\n" << r.output;
        if (c.bFatal)
            EXPECT_NE(r.output.find("Excessive OpenGL errors."), std::string::npos) << c.name << "\n" << r.output;
        else
            EXPECT_EQ(r.output, c.finalState) << c.name;

        // Every error is reported; all but a fatal one release the presentation.
        const int released = c.bFatal ? c.rounds - 1 : c.rounds;
        EXPECT_EQ(countOf(log, "OpenGL error is GL_INVALID_ENUM!"), c.rounds) << c.name;
        EXPECT_EQ(countOf(log, "changeOQAmode(): Changing mode from 2 to 1."), released) << c.name;
        // The window's first opening, then one restore per release.
        EXPECT_EQ(countOf(log, "restorePresentation(): Notifying "), released + 1) << c.name;

        // The first release purges the 10,000 bytes, logged in whole K, after
        // the walk down; the later ones find nothing left.
        size_t at = log.find(c.firstWarning);
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << log;
        for (const char* line :
             {"changeOQAmode(): Changing mode from 3 to 2.", "changeOQAmode(): Changing mode from 2 to 1.",
              "frame(): Purged 9K textures.\n", "frame(): Purged 0K textures.\n"}) {
            at = log.find(line, at);
            ASSERT_NE(at, std::string::npos) << c.name << ": " << line << "\n" << log;
        }
        EXPECT_EQ(countOf(log, "frame(): Purged "), released) << c.name;
    }
}
