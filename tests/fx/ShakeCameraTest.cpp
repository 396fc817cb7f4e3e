// The shaking camera: chained timed moves, delays, shakes and the blender
// that carries it; on a 640 x 480 logical screen without OpenGL.
#include "fx/ShakeCamera.h"

#include <gtest/gtest.h>

#include "fx/CameraMove.h"
#include "fx/ContextBlender.h"
#include "support/LogicalScreen.h"

namespace {

void expectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

CameraMove* appendMove(ShakeCamera& camera, Vector to, double duration, int curve, double delay = 0.0) {
    CameraMove* move = new CameraMove(to.x, to.y, to.z);
    // The timing is filled in before the camera gets the move, so no tick can see it half set.
    move->duration = duration;
    move->curve = curve;
    move->delay = delay;
    camera.appendChild(move);
    // The move is now a child of the camera, which drops it once a later move has finished or a
    // new base is set. The pointer should not be kept beyond that.
    return move;
}

void run(ShakeCamera& camera, int frames, double delta) {
    for (int i = 0; i < frames; ++i) camera.postTick(0.0, delta);
}

}  // namespace

TEST(ShakeCamera, StartsAtTheCameraEyeWithoutShake) {
    // Declared before the camera, so the screen exists while the camera is constructed and
    // outlives it.
    LogicalScreen screen(640, 480);
    ShakeCamera camera;
    expectNear(camera.basePosition, Vector(0, 0, -320));
    EXPECT_EQ(camera.shakeDuration, 0.0);
    EXPECT_EQ(camera.shakeTime, 0.0);
    EXPECT_EQ(camera.shakeAmplitude, 0.0);
    TimedCamera timed;
    EXPECT_EQ(timed.curve, 6);
    EXPECT_EQ(timed.duration, 1.0);
    EXPECT_EQ(timed.delay, 0.0);
    EXPECT_EQ(timed.progress, 0.0f);
}

TEST(ShakeCamera, LinearMoveArrivesAndStays) {
    LogicalScreen screen(640, 480);
    ShakeCamera camera;
    appendMove(camera, Vector(100, 0, -320), 2.0, 1);
    struct Step {
        int frames;
        Vector eye;
    };
    // Ten frames of 0.1 s are half of the 2 s, hence x = 50. The last step runs past the end to
    // show that the camera does not overshoot.
    const Step steps[] = {{10, Vector(50, 0, -320)}, {10, Vector(100, 0, -320)}, {10, Vector(100, 0, -320)}};
    for (const Step& s : steps) {
        run(camera, s.frames, 0.1);
        expectNear(camera.eye, s.eye);
        // The target moves sideways with the eye, so the camera pans without turning.
        EXPECT_NEAR(camera.target.x, s.eye.x, 1e-3);
        EXPECT_NEAR(camera.target.y, s.eye.y, 1e-3);
    }
    // A finished move stays as a child, because it still supplies the position to hold.
    EXPECT_EQ(camera.getChildCount(), 1u);
}

TEST(ShakeCamera, ASecondMoveStartsFromTheFirstAndEndsIt) {
    LogicalScreen screen(640, 480);
    ShakeCamera camera;
    appendMove(camera, Vector(100, 0, -320), 2.0, 1);
    run(camera, 10, 0.1);
    expectNear(camera.eye, Vector(50, 0, -320));

    appendMove(camera, Vector(100, 50, -320), 1.0, 1);
    run(camera, 1, 0.1);
    // The first move is at 55; the second has come a tenth of the way from there.
    expectNear(camera.eye, Vector(59.5f, 5, -320));
    EXPECT_EQ(camera.getChildCount(), 2u);

    run(camera, 9, 0.1);
    expectNear(camera.eye, Vector(100, 50, -320));
    // Once the second move is complete the first no longer affects the result, so it is removed.
    EXPECT_EQ(camera.getChildCount(), 1u);
    run(camera, 5, 0.1);
    expectNear(camera.eye, Vector(100, 50, -320));
}

TEST(ShakeCamera, DelayedAndInstantMoves) {
    LogicalScreen screen(640, 480);
    ShakeCamera camera;
    appendMove(camera, Vector(100, 0, -320), 1.0, 1, 0.5);
    // Four frames of 0.125 s use up the delay of 0.5 s exactly, without rounding. The fifth is the
    // first to move the eye, by an eighth of 100.
    run(camera, 4, 0.125);
    expectNear(camera.eye, Vector(0, 0, -320));
    run(camera, 1, 0.125);
    expectNear(camera.eye, Vector(12.5f, 0, -320));

    ShakeCamera other;
    // A duration of 0 must put the camera at its goal on the first tick, whatever the curve, and
    // not divide by zero.
    appendMove(other, Vector(-30, 40, -200), 0.0, 6);
    run(other, 1, 0.01);
    expectNear(other.eye, Vector(-30, 40, -200));
}

TEST(ShakeCamera, DrawsFromUnsnappedPositions) {
    LogicalScreen screen(640, 480);
    ShakeCamera camera;
    appendMove(camera, Vector(100, 0, -320), 1.0, 1, 0.5);
    run(camera, 5, 0.125);
    // Snapping is on, yet the half pixel in 12.5 is kept in the positions used for drawing, so
    // slow moves do not advance in whole-pixel jumps.
    EXPECT_NEAR(camera.renderEye.x, 12.5f, 1e-4);
    EXPECT_NEAR(camera.renderTarget.x, 12.5f, 1e-4);
    EXPECT_TRUE(camera.bSnapToPixels);
}

TEST(ShakeCamera, ShakeDecaysToZero) {
    LogicalScreen screen(640, 480);
    ShakeCamera camera;
    camera.shake(0.01, 0.5);
    struct Step {
        double delta;
        float roll;
    };
    // The steps end at 0.1, 0.25, 0.4, 0.5 and 0.6 s. The roll swings to both sides while it
    // shrinks, and is 0 from the shake's end on.
    const Step steps[] = {
        {0.1, -0.0039932f}, {0.15, -0.00036375f}, {0.15, 0.00097283f}, {0.1, 0.0f}, {0.1, 0.0f},
    };
    double t = 0;
    for (const Step& s : steps) {
        t += s.delta;
        camera.postTick(0.0, s.delta);
        EXPECT_NEAR(camera.roll, s.roll, 1e-6) << "t = " << t;
    }
    // The time stops at the duration although 0.6 s have passed.
    EXPECT_EQ(camera.shakeTime, 0.5);

    // A new shake replaces the finished one.
    camera.shake(0.02, 1.0);
    EXPECT_EQ(camera.shakeTime, 0.0);
    camera.postTick(0.0, 0.0);
    // A shake begins at its full amplitude, not at rest.
    EXPECT_NEAR(camera.roll, 0.02f, 1e-6);
}

TEST(ShakeCamera, NewBaseDropsTheQueue) {
    LogicalScreen screen(640, 480);
    ShakeCamera camera;
    appendMove(camera, Vector(100, 0, -320), 1.0, 1);
    appendMove(camera, Vector(100, 80, -320), 1.0, 1);
    run(camera, 3, 0.1);
    // Called in the middle of two moves; it removes both at once and sets the eye without waiting
    // for a tick.
    camera.setBasePosition(-20, 30, -400);
    EXPECT_EQ(camera.getChildCount(), 0u);
    expectNear(camera.eye, Vector(-20, 30, -400));
    // Further ticks must not bring back anything of the dropped moves.
    run(camera, 3, 0.1);
    expectNear(camera.eye, Vector(-20, 30, -400));
    EXPECT_NEAR(camera.target.x, -20, 1e-4);
    EXPECT_NEAR(camera.target.y, 30, 1e-4);
}

TEST(ContextBlender, CarriesAShakingCameraThroughItsTick) {
    LogicalScreen screen(640, 480);
    EXPECT_EQ(ContextBlender::classRecord.classID, 0x7ebfa6c1u);
    EXPECT_EQ(ContextBlender::classRecord.name, L"ContextBlender");
    ContextBlender blender;
    // The blender makes its own camera; the cast also proves that it is a shaking one.
    ShakeCamera* camera = dynamic_cast<ShakeCamera*>(blender.pCamera);
    ASSERT_NE(camera, nullptr);
    appendMove(*camera, Vector(100, 0, -320), 1.0, 1);
    for (int i = 0; i < 5; ++i) {
        // The blender passes the screen's frame time on to its camera, not the zeros given to
        // tick, so it is set first. Five frames of 0.1 s make half the move.
        screen.setFrameDelta(0.1);
        blender.tick(0, 0);
    }
    expectNear(camera->eye, Vector(50, 0, -320));
}
