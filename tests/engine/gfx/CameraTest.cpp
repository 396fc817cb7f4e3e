// The camera on a logical screen of 640 x 480 without OpenGL (positions,
// visible rectangles, screen and world points), and its projection on a
// real device.
#include "engine/gfx/Camera.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/OqaGraphics.h"
#include "support/GraphicsScene.h"
#include "support/LogicalScreen.h"

namespace {

// Each axis has its own check, so a failure tells which coordinate is off. The default tolerance
// leaves room for the float rounding of a conversion there and back; the render position test
// passes 1e-5 instead.
void expectPointNear(const Vector& actual, const Vector& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

// The camera takes its start from the logical screen, so the screen has to exist first. A width of
// 640 puts the eye 640 / 2 = 320 in front of the plane z = 0, and the aspect ratio is height over
// width, 480 / 640 = 0.75. The render pair equals the plain pair before the first tick.
TEST(Camera, StartsHalfTheScreenWidthInFrontOfTheLookPlane) {
    LogicalScreen screen(640, 480);
    Camera camera;
    EXPECT_EQ(camera.eye, Vector(0, 0, -320));
    EXPECT_EQ(camera.target, Vector(0, 0, 0));
    EXPECT_FLOAT_EQ(camera.aspectRatio, 0.75f);
    EXPECT_EQ(camera.renderEye, camera.eye);
    EXPECT_EQ(camera.renderTarget, camera.target);
}

TEST(Camera, VisibleRectAndDepthScaleGrowWithDistance) {
    LogicalScreen screen(640, 480);
    Camera camera;
    struct Case {
        const char* name;
        float eyeX, eyeY, z;
        Rect expected;
        float depthScale;
    };
    // Half the visible width is 320 times the depth scale, and the scale is the distance from the
    // eye over the distance to the look plane. At z = 320 that is 640 / 320 = 2, hence 640 by 480
    // on each side. The moved eye shifts the rectangle without resizing it: 100 - 320 = -220 and
    // -50 + 240 = 190. At the eye itself the rectangle shrinks to a point instead of failing.
    const Case cases[] = {
        {"look plane", 0, 0, 0, Rect(-320, 240, 320, -240), 1},
        {"twice the distance", 0, 0, 320, Rect(-640, 480, 640, -480), 2},
        {"half the distance", 0, 0, -160, Rect(-160, 120, 160, -120), 0.5f},
        {"moved eye", 100, -50, 0, Rect(-220, 190, 420, -290), 1},
        {"at the eye", 0, 0, -320, Rect(0, 0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Just x and y change here. The constructor's eye z of -320 and target z of 0 stay, and
        // every expected scale rests on them.
        camera.eye.x = c.eyeX;
        camera.eye.y = c.eyeY;
        const Rect r = camera.getVisibleRect(c.z, camera.eye.x, camera.eye.y, camera.eye.z);
        EXPECT_FLOAT_EQ(r.left, c.expected.left);
        EXPECT_FLOAT_EQ(r.top, c.expected.top);
        EXPECT_FLOAT_EQ(r.right, c.expected.right);
        EXPECT_FLOAT_EQ(r.bottom, c.expected.bottom);
        EXPECT_FLOAT_EQ(camera.getDepthScale(c.z), c.depthScale);
    }
}

TEST(Camera, ScreenToWorldAndBack) {
    LogicalScreen screen(640, 480);
    Camera camera;
    struct Case {
        const char* name;
        Vector eye, target;
        Vector screenPoint;  // z: the depth
        Vector world;
    };
    // Screen points count from the bottom-left corner with y up. World x is screen x times the
    // depth scale, less half the visible width at the look plane, plus the eye. For the centre at
    // depth 320 that is 320 * 2 - 320 = 320. With the look plane itself at 320 the offset doubles
    // as well, so 320 * 2 - 640 = 0.
    const Case cases[] = {
        {"bottom-left corner", {0, 0, -320}, {0, 0, 0}, {0, 0, 0}, {-320, -240, 0}},
        {"screen centre", {0, 0, -320}, {0, 0, 0}, {320, 240, 0}, {0, 0, 0}},
        {"top-right corner", {0, 0, -320}, {0, 0, 0}, {640, 480, 0}, {320, 240, 0}},
        {"moved camera", {100, 50, -320}, {100, 50, 0}, {320, 240, 0}, {100, 50, 0}},
        // Deeper points scale with depth; the offset stays the look plane's.
        {"twice as deep, origin", {0, 0, -320}, {0, 0, 0}, {0, 0, 320}, {-320, -240, 320}},
        {"twice as deep, centre", {0, 0, -320}, {0, 0, 0}, {320, 240, 320}, {320, 240, 320}},
        // The view plane pushed back: the same screen shows a larger area.
        {"far look plane", {0, 0, -320}, {0, 0, 320}, {0, 0, 320}, {-640, -480, 320}},
        {"far look plane, centre", {0, 0, -320}, {0, 0, 320}, {320, 240, 320}, {0, 0, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.eye = c.eye;
        camera.target = c.target;
        const Vector world = camera.screenToWorld(c.screenPoint.x, c.screenPoint.y, c.screenPoint.z);
        expectPointNear(world, c.world);
        // The way back starts from the computed world point and must return the depth in z along
        // with the screen position.
        expectPointNear(camera.worldToScreen(world.x, world.y, c.screenPoint.z), c.screenPoint);
    }
}

TEST(Camera, RenderPositionSnapsAndTakesTheSubPixelOffset) {
    LogicalScreen screen(640, 480);
    // Two viewport pixels per logical unit.
    screen.graphics->viewportWidth = 1280;
    screen.graphics->viewportHeight = 960;
    Camera camera;
    struct Case {
        const char* name;
        bool bSnap;
        Vector eye, target;
        float offsetX, offsetY;  // viewport pixels
        Vector renderEye, renderTarget;
    };
    // Snapping cuts towards zero, so -3.6 becomes -3 and not -4. The offset is added after the
    // snap, or 5.5 would fall back to 5. It is turned into logical units first: 1 pixel at two
    // pixels per unit is 0.5, and -0.5 is -0.25. With the look plane at 160 of 320 units, k = 0.5
    // halves this again to 0.25.
    const Case cases[] = {
        {"snapped", true, {10.7f, -3.6f, -320}, {10.7f, -3.6f, 0}, 0, 0, {10, -3, -320}, {10, -3, 0}},
        {"not snapped", false, {10.7f, -3.6f, -320}, {10.7f, -3.6f, 0}, 0, 0, {10.7f, -3.6f, -320},
         {10.7f, -3.6f, 0}},
        {"offset in units", true, {5, 5, -320}, {5, 5, 0}, 1, -0.5f, {5.5f, 4.75f, -320}, {5.5f, 4.75f, 0}},
        // The offset shrinks with a closer look plane (k = 0.5).
        {"near look plane", true, {0, 0, -320}, {0, 0, -160}, 1, 1, {0.25f, 0.25f, -320}, {0.25f, 0.25f, -160}},
        // k never exceeds 1.
        {"far look plane", true, {0, 0, -320}, {0, 0, 320}, 1, 1, {0.5f, 0.5f, -320}, {0.5f, 0.5f, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.bSnapToPixels = c.bSnap;
        camera.eye = c.eye;
        camera.target = c.target;
        screen.graphics->subPixelOffset[0] = c.offsetX;
        screen.graphics->subPixelOffset[1] = c.offsetY;
        // The tick derives the render pair from eye, target, snap flag and offset, so all of them
        // have to be set before it.
        camera.tick(0, 0);
        expectPointNear(camera.renderEye, c.renderEye, 1e-5f);
        expectPointNear(camera.renderTarget, c.renderTarget, 1e-5f);
    }
}

namespace {

class CameraDevice : public testing::Test {
protected:
    // A window of 800 x 480 pixels showing the logical screen of 800 x 480.
    std::unique_ptr<GraphicsScene> scene;

    void SetUp() override {
        // This check has to come before the scene is made, since the scene needs a real window.
        SKIP_WITHOUT_WINDOW();
        scene = std::make_unique<GraphicsScene>();
    }
    // The scene may still be null when SetUp left early; resetting a null pointer does nothing.
    void TearDown() override { scene.reset(); }
};

// The projection matrix applied to a world point, divided by w.
Vector project(const Matrix& projection, const Vector& p) {
    // The matrix is stored by columns, as OpenGL returns it: row r of column c is m[4 * c + r].
    // The last element of out is w, which must not be zero, so the point may not lie at the eye's
    // depth.
    float out[4];
    for (int r = 0; r < 4; ++r)
        out[r] = projection.m[r] * p.x + projection.m[4 + r] * p.y + projection.m[8 + r] * p.z + projection.m[12 + r];
    return Vector(out[0] / out[3], out[1] / out[3], 0);
}

}  // namespace

TEST_F(CameraDevice, ProjectionShowsTheLogicalScreenAtTheLookPlane) {
    // The table below is worked out for a width of 800, with the eye 400 in front of the plane.
    // Another size would make every row meaningless, so the test stops here.
    ASSERT_EQ(scene->graphics->logicalWidth, 800);
    struct Case {
        const char* name;
        Vector eye;
        float roll;
        Vector world;
        float ndcX, ndcY;  // -1..1, x to the right, y up
    };
    // At twice the depth the visible half extents double from 400 x 240 to 800 x 480, so that
    // point still lands in the corner. The snapped eye of 100.9, 40.9 renders from 100, 40, which
    // puts that world point in the middle. After the quarter roll the half height of 240 is
    // measured along world x.
    const Case cases[] = {
        {"left-bottom corner", {0, 0, -400}, 0, {-400, -240, 0}, -1, -1},
        {"right-top corner", {0, 0, -400}, 0, {400, 240, 0}, 1, 1},
        {"right edge middle", {0, 0, -400}, 0, {400, 0, 0}, 1, 0},
        {"twice as deep", {0, 0, -400}, 0, {800, 480, 400}, 1, 1},
        {"moved eye", {100, 40, -400}, 0, {100, 40, 0}, 0, 0},
        {"snapped eye", {100.9f, 40.9f, -400}, 0, {100, 40, 0}, 0, 0},
        // Up turned to +x: world +x shows at the top.
        {"quarter roll", {0, 0, -400}, PI / 2, {240, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        camera.eye = c.eye;
        // The target shares the eye's x and y, so the camera looks straight along z and the view
        // stays symmetric.
        camera.target = Vector(c.eye.x, c.eye.y, 0);
        camera.roll = c.roll;
        // Rendering uses the position prepared by the tick; the snapped case depends on this
        // order.
        camera.tick(0, 0);
        camera.render();
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        // The camera has to leave the modelview matrix selected, or later object transforms would
        // be written into the projection.
        EXPECT_EQ(mode, GL_MODELVIEW);
        Matrix projection;
        // World points are multiplied by this one matrix, so the eye position and the roll have to
        // be contained in the projection.
        glGetFloatv(GL_PROJECTION_MATRIX, projection.m);
        const Vector ndc = project(projection, c.world);
        EXPECT_NEAR(ndc.x, c.ndcX, 1e-4f);
        EXPECT_NEAR(ndc.y, c.ndcY, 1e-4f);
        EXPECT_EQ(scene->graphics->firstGLError, 0u);
    }
}
