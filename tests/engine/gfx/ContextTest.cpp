// Contexts on a logical screen of 640 x 480 without OpenGL (clock, time
// limit, pointer, linked contexts, the current-context slot), and their
// clear colour and camera on a real device.
#include "engine/gfx/Context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "support/GraphicsScene.h"
#include "support/LogicalScreen.h"

namespace {

// What ran, in order: "<name> <what>" with the current context's name.
std::vector<std::string> journal;

// Writes a journal entry on entering each step and then calls the base class, so an entry shows
// the current context as the step found it. The journal is shared by the tests and has to be
// cleared before each recorded run.
class NamedContext : public Context {
public:
    std::string name;
    explicit NamedContext(const char* n) : name(n) {}

    static std::string nameOf(const Context* context) {
        // A dynamic_cast of a null pointer yields null, so an empty slot reads "none" and a
        // context of another class reads "?".
        const NamedContext* named = dynamic_cast<const NamedContext*>(context);
        return named ? named->name : context ? "?" : "none";
    }
    void tick(double t, double d) override {
        journal.push_back(name + " tick, current " + nameOf(OQA->currentContext));
        Context::tick(t, d);
    }
    void render() override {
        journal.push_back(name + " render, current " + nameOf(OQA->currentContext));
        Context::render();
    }
    void tickContents(double t, double d) override {
        journal.push_back(name + " contents, current " + nameOf(OQA->currentContext));
        Context::tickContents(t, d);
    }
    void renderContents() override {
        journal.push_back(name + " draw, current " + nameOf(OQA->currentContext));
        Context::renderContents();
    }
};

// A child that keeps the time and step it was last ticked with.
class Probe : public OqaBase {
public:
    // The -1 values cannot be mistaken for a tick at time 0.
    double time = -1, delta = -1;
    int ticks = 0;
    void tick(double t, double d) override {
        time = t;
        delta = d;
        ++ticks;
        OqaBase::tick(t, d);
    }
};

class CountingCamera : public Camera {
public:
    int ticks = 0, postTicks = 0;
    // When set, the flag receives true from the destructor, so a test can learn of the deletion
    // after the object is gone. It has to outlive the camera.
    bool* pDeleted = nullptr;
    ~CountingCamera() override {
        if (pDeleted) *pDeleted = true;
    }
    void tick(double t, double d) override {
        ++ticks;
        Camera::tick(t, d);
    }
    // This counts the call without passing it on to the base class.
    void postTick(double, double) override { ++postTicks; }
};

}  // namespace

TEST(Context, FrameTimeIsLimitedThenScaled) {
    struct Case {
        const char* name;
        double frameDelta, maxFrameDuration, timeScale;
        double delta;
    };
    // The limit comes before the scale: a frame of 2 s is cut to 0.5 and then doubled to 1.0. In
    // the other order the limit would apply to 4 and leave 0.5.
    const Case cases[] = {
        {"plain", 0.02, 0.5, 1, 0.02},
        {"slow motion", 0.02, 0.5, 0.5, 0.01},
        {"long frame, fast motion", 2, 0.5, 2, 1.0},
        {"limit configured", 0.3, 0.25, 1, 0.25},
        {"paused", 0.02, 0.5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogicalScreen screen(640, 480);
        screen.engine.maxFrameDuration = c.maxFrameDuration;
        Context context;
        CountingCamera* camera = new CountingCamera();
        // The context owns its camera, so the one from the constructor is deleted before the
        // pointer is replaced.
        delete context.pCamera;
        context.pCamera = camera;
        Probe* probe = new Probe();
        context.addChild(probe);
        context.timeScale = c.timeScale;

        for (int frame = 1; frame <= 3; ++frame) {
            screen.setFrameDelta(c.frameDelta);
            // Both arguments are 0 in each frame and yet the clock advances: it runs on the
            // engine's frame delta, not on the time handed in.
            context.tickContext(0, 0);
            EXPECT_DOUBLE_EQ(context.delta, c.delta);
            EXPECT_DOUBLE_EQ(context.time, frame * c.delta);
            // Paused or not, camera and contents tick with the context's clock.
            EXPECT_DOUBLE_EQ(probe->time, context.time);
            EXPECT_DOUBLE_EQ(probe->delta, context.delta);
            EXPECT_EQ(probe->ticks, frame);
            EXPECT_EQ(camera->ticks, frame);
            // The camera gets its second call once per frame too, even while the clock stands
            // still.
            EXPECT_EQ(camera->postTicks, frame);
        }
    }
}

TEST(Context, TimeLimitClosesOnceTheClockPassesIt) {
    struct Case {
        const char* name;
        double timeLimit;
        std::vector<bool> closedAfterEachSecond;
    };
    // The clock has to pass the limit, not just reach it. With a limit of 3 the third second gives
    // 3, which is not yet past it, and the fourth closes. With 2.5 the third second is already
    // past. Once made, the request stays, and a limit of 0 means none.
    const Case cases[] = {
        {"limit 3", 3, {false, false, false, true, true}},
        {"limit 2.5", 2.5, {false, false, true, true, true}},
        {"no limit", 0, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogicalScreen screen(640, 480);
        // Raised to 1.0 so that the one-second steps are not shortened.
        screen.engine.maxFrameDuration = 1.0;
        Context context;
        Probe* probe = new Probe();
        context.addChild(probe);
        context.timeLimit = c.timeLimit;
        for (size_t i = 0; i < c.closedAfterEachSecond.size(); ++i) {
            screen.setFrameDelta(1.0);
            context.tickContext(0, 0);
            EXPECT_EQ(context.bCloseRequested, c.closedAfterEachSecond[i]) << "at time " << context.time;
        }
        // Closing is the screen stack's business: the context went on ticking.
        EXPECT_EQ(probe->ticks, int(c.closedAfterEachSecond.size()));
    }
}

TEST(Context, LinkedContextsRunAroundItWithTheSlotRestored) {
    LogicalScreen screen(640, 480);
    NamedContext outer("outer"), a("A"), before("B"), after("C"), afterAfter("D");
    a.pBefore = &before;
    a.pAfter = &after;
    after.pAfter = &afterAfter;
    // The slot starts with a context outside the chain, so a slot that is restored can be told
    // from one that is just cleared.
    screen.engine.currentContext = &outer;

    journal.clear();
    a.tickContext(0, 0);
    // A's tick begins first, but B runs inside it before A's contents. A occupies the slot just
    // for its own contents and gives it back before C runs, which is why C's tick finds outer
    // again. D hangs on C and follows C's contents in the same way.
    const std::vector<std::string> ticked = {
        "A tick, current outer",  "B tick, current outer", "B contents, current B",
        "A contents, current A",  "C tick, current outer", "C contents, current C",
        "D tick, current outer",  "D contents, current D",
    };
    EXPECT_EQ(journal, ticked);
    EXPECT_EQ(screen.engine.currentContext, &outer);

    journal.clear();
    a.renderContext();
    const std::vector<std::string> rendered = {
        "A render, current outer", "B render, current outer", "B draw, current B",
        "A draw, current A",       "C render, current outer", "C draw, current C",
        "D render, current outer", "D draw, current D",
    };
    EXPECT_EQ(journal, rendered);
    EXPECT_EQ(screen.engine.currentContext, &outer);
}

TEST(Context, ChildrenRenderInListOrderAndTheLinkedOnesKeepTheirOwnClock) {
    LogicalScreen screen(640, 480);
    NamedContext a("a");
    a.addChild(new NamedContext("first"));
    a.addChild(new NamedContext("second"));
    journal.clear();
    a.renderContext();
    // Children run inside their parent's contents, so they find the parent in the slot. That sets
    // them apart from linked contexts, which find whatever was current before.
    EXPECT_EQ(journal, (std::vector<std::string>{"a render, current none", "a draw, current a",
                                                 "first render, current a", "first draw, current first",
                                                 "second render, current a", "second draw, current second"}));

    // A linked context is handed this one's time but keeps its own clock.
    Context b;
    a.pAfter = &b;
    b.timeScale = 0.5;
    screen.setFrameDelta(0.1);
    a.tickContext(0, 0);
    EXPECT_DOUBLE_EQ(a.time, 0.1);
    // The clock of b is 0.1 * 0.5 = 0.05; the scale belongs to b alone and leaves a.time
    // untouched.
    EXPECT_DOUBLE_EQ(b.time, 0.05);
}

TEST(Context, PointerFollowsTheCameraIntoTheWorld) {
    LogicalScreen screen(640, 480);
    Context context;
    struct Case {
        const char* name;
        float eyeX, eyeY;
        Vector pointer;  // logical screen units, y up
        Vector pos, delta;
    };
    // The rows share one context and their order matters, because each delta is measured from the
    // row before. The corner at -320, -240 comes after 10, 10, which gives -330, -250. In the last
    // row the pointer stays put, but the camera's move of 100, -20 carries its world position
    // along and counts as movement.
    const Case cases[] = {
        {"centre", 0, 0, {320, 240, 0}, {0, 0, 0}, {0, 0, 0}},
        {"moved up right", 0, 0, {330, 250, 0}, {10, 10, 0}, {10, 10, 0}},
        {"bottom-left corner", 0, 0, {0, 0, 0}, {-320, -240, 0}, {-330, -250, 0}},
        {"camera moved, pointer still", 100, -20, {0, 0, 0}, {-220, -260, 0}, {100, -20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eye and target move together, so the camera keeps looking straight ahead and the
        // pointer's position shifts by exactly that amount.
        context.pCamera->eye.x = context.pCamera->target.x = c.eyeX;
        context.pCamera->eye.y = context.pCamera->target.y = c.eyeY;
        screen.input->pointer = c.pointer;
        screen.setFrameDelta(0.02);
        context.tickContext(0, 0);
        EXPECT_EQ(context.pointerPos, c.pos);
        EXPECT_EQ(context.pointerDelta, c.delta);
        EXPECT_EQ(context.prevPointerPos, c.pos - c.delta);
    }

    // Outside the tick, on request.
    screen.input->pointer = Vector(0, 0, 0);
    context.pCamera->eye.x = context.pCamera->target.x = 0;
    context.pCamera->eye.y = context.pCamera->target.y = 0;
    // No tick has run since the camera went back to 0, so the result shows that the conversion
    // reads the eye as it is now. With the last rendered position x would still be -220.
    context.updatePointerPosition();
    EXPECT_EQ(context.pointerPos, Vector(-320, -240, 0));
}

TEST(Context, ConvertsPointsBetweenCameras) {
    LogicalScreen screen(640, 480);
    Context game, hud;
    struct Case {
        const char* name;
        Vector gameEye, hudEye;
        Vector point;  // in the game's world
        Vector inHud;
    };
    // A point goes from the game's world to the screen and from there into the hud's world. With
    // the game scrolled to 200, 100 that point is in the middle of the screen, where an unmoved
    // hud has 0, 0. With the hud moved to -50 the same middle is -50, 0.
    const Case cases[] = {
        {"same cameras", {0, 0, -320}, {0, 0, -320}, {12, -34, 0}, {12, -34, 0}},
        {"game scrolled", {200, 100, -320}, {0, 0, -320}, {200, 100, 0}, {0, 0, 0}},
        {"hud scrolled", {0, 0, -320}, {-50, 0, -320}, {0, 0, 0}, {-50, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.pCamera->eye = c.gameEye;
        game.pCamera->target = Vector(c.gameEye.x, c.gameEye.y, 0);
        hud.pCamera->eye = c.hudEye;
        hud.pCamera->target = Vector(c.hudEye.x, c.hudEye.y, 0);
        EXPECT_EQ(hud.convertPointFrom(&game, c.point.x, c.point.y, c.point.z), c.inHud);
        // Converting from a context to itself has to return the point unchanged.
        EXPECT_EQ(game.convertPointFrom(&game, c.point.x, c.point.y, c.point.z), c.point);
    }
}

TEST(Context, DeletesItsCameraButNotItsLinkedContexts) {
    LogicalScreen screen(640, 480);
    // This context lives on the stack and is linked on both sides below, so a destructor that
    // deleted its links would fail here.
    Context linked;
    bool bCameraDeleted = false;
    {
        Context context;
        CountingCamera* camera = new CountingCamera();
        camera->pDeleted = &bCameraDeleted;
        delete context.pCamera;
        context.pCamera = camera;
        context.pBefore = &linked;
        context.pAfter = &linked;
    }
    EXPECT_TRUE(bCameraDeleted);
    // Still alive: ticking it reads its fields.
    screen.setFrameDelta(0.1);
    linked.tickContext(0, 0);
    EXPECT_DOUBLE_EQ(linked.time, 0.1);
}

namespace {

// The left half of the world's look plane (x < 0) in green.
class LeftHalfGreen : public OqaBase {
public:
    void render() override { Rect(-400, 240, 0, -240).drawFilled(0xFF00FF00u); }
};

}  // namespace

TEST(ContextDevice, ClearsToItsColourAndDrawsUnderItsCamera) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    OqaGraphics& graphics = *scene.graphics;
    // The probe positions below are window pixels worked out for this size, so the test stops if
    // the window differs.
    ASSERT_EQ(graphics.viewport.width(), 800);
    ASSERT_EQ(graphics.viewport.height(), 480);

    const uint32_t RED = rgba(255, 0, 0), GREEN = rgba(0, 255, 0), BLACK = rgba(0, 0, 0);
    struct Case {
        const char* name;
        uint32_t clearColor;
        float eyeX;
        int probeX;
        uint32_t expected;
    };
    // A pixel shows world x = pixel - 400 + eye x, and the green ends at x = 0. With the eye at 0
    // the edge is at pixel 400. With the eye at 200 it moves to pixel 200, so pixel 300 shows x =
    // 100, outside, and pixel 100 shows x = -100, inside.
    const Case cases[] = {
        {"left half drawn", 0xFF000000u, 0, 200, GREEN},
        {"cleared to opaque black", 0xFF000000u, 0, 600, BLACK},
        // All zero: the frame keeps what was there (the frame's red outside release runs).
        {"no clear", 0, 0, 600, RED},
        // The camera moved right by 200 units: the green edge moves left.
        {"camera moved, now outside", 0xFF000000u, 200, 300, BLACK},
        {"camera moved, still inside", 0xFF000000u, 200, 100, GREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Context context;
        context.addChild(new LeftHalfGreen());
        context.clearColor = c.clearColor;
        context.pCamera->eye.x = context.pCamera->target.x = c.eyeX;
        // Rendering does not tick the camera, so its render position has to be brought up to date
        // by hand after the move.
        context.pCamera->tick(0, 0);

        // Each case starts from a fresh frame state, so pixels of the case before cannot satisfy
        // the check. The case without a clear depends on it for its red.
        graphics.setInitialFrameRenderState();
        Matrix before;
        // The matrix is read after the frame state is set, since that is the state the context has
        // to hand back.
        graphics.getViewTransform(&before);
        context.renderContext();
        EXPECT_TRUE(sameColour(pixelAt(c.probeX, 240), c.expected));
        Matrix after;
        graphics.getViewTransform(&after);
        // The comparison is exact, without a tolerance, so what is put back must equal the earlier
        // matrix in every element.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(after.m[i], before.m[i]) << "projection restored, element " << i;
        EXPECT_EQ(graphics.firstGLError, 0u);
    }
}
