// The bent and the clipped quad: strip vertices, the half circle, point
// mappings there and back, the previous frame's shape, and cropping.
#include "fx/BendingQuad.h"

#include <gtest/gtest.h>

#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "fx/ClippedQuad.h"

namespace {

// The member order matters: the engine is built before the texture and the quad, and the texture
// outlives the quad that points to it.
struct BentFixture {
    Oqa engine{Oqa::BareTag{}};
    Texture texture{128, 64, 0};
    BendingQuad quad;

    // A 100 x 32 picture at the texture's top-left corner.
    explicit BentFixture(int pairs) {
        engine.hq2x = 1;
        quad.pTexture = &texture;
        // ImageRect goes top, left, bottom, right: 32 texels high and 100 wide. The strip is built
        // last, from the uv and pair count set here.
        quad.texelRect = ImageRect{0, 0, 32, 100};
        quad.uv = texture.pixelRectToUV(quad.texelRect);
        quad.stripPairs = pairs;
        quad.rebuildStrip();
    }
};

void expectVertex(const Vertex& v, float x, float y, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-3) << what;
    EXPECT_NEAR(v.y, y, 1e-3) << what;
    EXPECT_EQ(v.z, 0.0f) << what;
}

}  // namespace

// Positive y is up and v = 0 is the picture's top. Two vertices a pair make 4, with the ends at x
// = 50 and -50 and the edges at y = 16 and -16.
TEST(BendingQuad, StraightTwoPairsAreThePlainCornersRightEndFirst) {
    BentFixture f(2);
    ASSERT_EQ(f.quad.vertexBuffer.vertexCount, 4);
    EXPECT_EQ(f.quad.size.width, 100.0f);
    EXPECT_EQ(f.quad.size.height, 32.0f);
    EXPECT_EQ(f.quad.halfLength, 50.0f);
    EXPECT_EQ(f.quad.halfThickness, 16.0f);
    const Vertex* v = f.quad.vertexBuffer.data;
    expectVertex(v[0], 50, 16, "right top");
    expectVertex(v[1], 50, -16, "right bottom");
    expectVertex(v[2], -50, 16, "left top");
    expectVertex(v[3], -50, -16, "left bottom");
    // The right end shows the picture's right edge.
    EXPECT_NEAR(v[0].u, 100 / 128.0f, 1e-6);
    EXPECT_NEAR(v[2].u, 0, 1e-6);
    EXPECT_NEAR(v[0].v, 0, 1e-6);
    EXPECT_NEAR(v[1].v, 32 / 64.0f, 1e-6);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i].color, 0xFFFFFFFFu);
}

TEST(BendingQuad, RotatedTextureRunsAlongTheLength) {
    BentFixture f(3);
    f.quad.bRotatedTexture = true;
    // The constructor built the strip before the flag was set, so it is built again. The size
    // turns from 100 x 32 into 32 x 100, and the pairs now run from y = 50 down to -50.
    f.quad.rebuildStrip();
    EXPECT_EQ(f.quad.size.width, 32.0f);
    EXPECT_EQ(f.quad.size.height, 100.0f);
    const Vertex* v = f.quad.vertexBuffer.data;
    // Pair i takes v from vTop to vBottom, first vertex on the left edge of the picture.
    const float vs[3] = {0, 0.25f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(v[2 * i].v, vs[i], 1e-6);
        EXPECT_NEAR(v[2 * i + 1].v, vs[i], 1e-6);
        EXPECT_NEAR(v[2 * i].u, 0, 1e-6);
        EXPECT_NEAR(v[2 * i + 1].u, 100 / 128.0f, 1e-6);
    }
    expectVertex(v[0], 16, 50, "first pair");
    expectVertex(v[5], -16, -50, "last pair");
}

// The left end stays put and the length becomes an arc of radius length / angle around (-50, R).
// Nine pairs put pair 4 at exactly half the length, a quarter turn along, where the inner vertex
// lies 16 nearer the centre. After the half turn the former top edge faces down, at 2R - 16 =
// 47.66, and the former bottom edge is outermost, at 2R + 16 = 79.66.
TEST(BendingQuad, HalfCircleBringsTheRightEndAboveTheLeft) {
    BentFixture f(9);
    f.quad.setBendAngle(PI);
    const float R = 100 / PI;  // 31.831
    EXPECT_NEAR(f.quad.bendRadius, R, 1e-4);
    const Vertex* v = f.quad.vertexBuffer.data;
    expectVertex(v[0], -50, 2 * R - 16, "right end, inner");
    expectVertex(v[1], -50, 2 * R + 16, "right end, outer");
    expectVertex(v[8], R - 16 - 50, R, "middle, inner");
    expectVertex(v[16], -50, 16, "left end stays");
    expectVertex(v[17], -50, -16, "left end stays");
    const Vector corner = f.quad.getBoundsCorner();
    EXPECT_NEAR(corner.x, -50, 1e-4);
    EXPECT_NEAR(corner.y, 16 + 200 / PI, 1e-4);
    // A keypad anchor follows the bend: the top-right corner is now above the left end.
    f.quad.setOriginAlignment(9);
    EXPECT_NEAR(f.quad.origin.x, -50, 1e-3);
    EXPECT_NEAR(f.quad.origin.y, 2 * R - 16, 1e-3);
    f.quad.setOriginAlignment(10);
    EXPECT_NEAR(f.quad.origin.y, 2 * R - 16, 1e-3);
}

// The tightest bend here, PI, has a radius of 31.8. That exceeds half the thickness, 16, so the
// inner side does not fold over the centre and a bent point has one way back.
TEST(BendingQuad, PointsGoThereAndBack) {
    BentFixture f(5);
    const float angles[] = {PI / 2, -PI / 3, PI, 0.0f, 0.0005f};
    const Vector points[] = {Vector(-40, 5, 1), Vector(0, 0, 0), Vector(30, -10, 2), Vector(49, 15, 0),
                             Vector(-50, -16, 0)};
    for (float angle : angles) {
        f.quad.setBendAngle(angle);
        for (const Vector& p : points) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << " at " << p.x << ", " << p.y);
            const Vector bent = f.quad.localToSkin(p);
            const Vector back = f.quad.skinToLocal(bent);
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
            EXPECT_EQ(back.z, p.z);
            // The renderable's mappings are these.
            EXPECT_NEAR(f.quad.warpPoint(p).y, bent.y, 1e-6);
        }
    }
    // A tiny angle is straight: the identity.
    f.quad.setBendAngle(0.0005f);
    // The angle is stored as exactly 0 instead of giving a radius of 100 / 0.0005 = 200000.
    EXPECT_EQ(f.quad.bendAngle, 0.0f);
    EXPECT_EQ(f.quad.localToSkin(Vector(7, 8, 9)), Vector(7, 8, 9));
}

// The first bend in a frame saves the old angle as the previous one, and a later bend in that
// frame leaves it alone. Frame 5 goes 0, 0.5, 1.0 and keeps 0; frame 6 then saves 1.0. Frames are
// told apart by frameCount, which the test advances by hand.
TEST(BendingQuad, ThePreviousShapeIsTheOneBeforeTheFrameFirstBent) {
    BentFixture f(4);
    f.engine.frameCount = 5;
    f.quad.setBendAngle(0.5f);
    f.quad.setBendAngle(1.0f);
    EXPECT_EQ(f.quad.prevBendAngle, 0.0f);
    EXPECT_EQ(f.quad.bendAngle, 1.0f);
    // The previous shape was straight.
    EXPECT_EQ(f.quad.localToSkinPrevious(Vector(30, 4, 0)), Vector(30, 4, 0));

    f.engine.frameCount = 6;
    f.quad.setBendAngle(1.2f);
    EXPECT_EQ(f.quad.prevBendAngle, 1.0f);
    EXPECT_NEAR(f.quad.prevBendRadius, 100.0f, 1e-4);
    const Vector p(30, 4, 0);
    // A second quad, bent directly to 1.0, is the reference for the shape saved in frame 6.
    BendingQuad one;
    one.pTexture = &f.texture;
    one.uv = f.quad.uv;
    one.stripPairs = 4;
    one.rebuildStrip();
    one.setBendAngle(1.0f);
    const Vector before = one.localToSkin(p);
    EXPECT_NEAR(f.quad.localToSkinPrevious(p).x, before.x, 1e-4);
    EXPECT_NEAR(f.quad.skinToLocalPrevious(before).x, 30, 1e-3);
    // In a later frame without bending, the previous mapping is the current one.
    f.engine.frameCount = 7;
    // Frame 6 left 1.0 as the previous angle and 1.2 as the current one. Mapping back with 1.0
    // here would not return x to 30.
    const Vector now = f.quad.localToSkin(p);
    EXPECT_NEAR(f.quad.skinToLocalPrevious(now).x, 30, 1e-3);
}

TEST(ClippedQuad, CropsWithoutSqueezing) {
    Oqa engine{Oqa::BareTag{}};
    engine.hq2x = 1;
    Texture texture(128, 64, 0);
    Quad source;
    source.pTexture = &texture;
    source.texelRect = ImageRect{0, 0, 40, 100};
    source.uv = texture.pixelRectToUV(source.texelRect);
    source.updateSizeFromTexture();

    ClippedQuad clipped;
    clipped.setSource(&source);
    EXPECT_EQ(clipped.size.width, 100.0f);
    EXPECT_EQ(clipped.origin, Vector(50, 0, 0));

    // l, r, t and b are the amounts cut from the sides, followed by the expected edges and their
    // texture coordinates. Cutting 25 of 100 from the left moves that edge from -50 to -25 and its
    // u to a quarter of uR, so the picture keeps its scale.
    struct Case {
        const char* name;
        float l, r, t, b;
        float leftX, leftU, rightX, rightU, topY, topV, bottomY, bottomV;
    };
    const float uR = 100 / 128.0f, vB = 40 / 64.0f;
    const Case cases[] = {
        {"whole", 0, 0, 0, 0, -50, 0, 50, uR, 20, 0, -20, vB},
        {"cut both sides", 25, 10, 0, 0, -25, uR * 0.25f, 40, uR * 0.9f, 20, 0, -20, vB},
        {"collapsed to the right edge", 100, 0, 0, 0, 50, uR, 50, uR, 20, 0, -20, vB},
        {"cuts limited", 150, -5, 0, 0, 50, uR, 50, uR, 20, 0, -20, vB},
        {"top and bottom", 0, 0, 10, 20, -50, 0, 50, uR, 10, vB * 0.25f, 0, vB * 0.5f},
    };
    // One quad goes through all the cases, so a cut has to count from the whole source, not from
    // the last crop: zero cuts after a collapsed case bring back -50 to 50. A cut of 150 is
    // limited to the width, 100, and -5 to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clipped.clipHorizontal(c.l, c.r);
        clipped.clipVertical(c.t, c.b);
        const Vertex* v = clipped.vertexBuffer.data;
        // The vertices go top left, top right, bottom left, bottom right, so the left edge is 0
        // and 2.
        for (int i : {0, 2}) {
            EXPECT_NEAR(v[i].x, c.leftX, 1e-4);
            EXPECT_NEAR(v[i].u, c.leftU, 1e-6);
        }
        for (int i : {1, 3}) {
            EXPECT_NEAR(v[i].x, c.rightX, 1e-4);
            EXPECT_NEAR(v[i].u, c.rightU, 1e-6);
        }
        for (int i : {0, 1}) {
            EXPECT_NEAR(v[i].y, c.topY, 1e-4);
            EXPECT_NEAR(v[i].v, c.topV, 1e-6);
        }
        for (int i : {2, 3}) {
            EXPECT_NEAR(v[i].y, c.bottomY, 1e-4);
            EXPECT_NEAR(v[i].v, c.bottomV, 1e-6);
        }
    }
}
