// Nine-part frames, tapered strips and rings: their vertices for given sizes.
#include "fx/FrameSkin.h"

#include <gtest/gtest.h>

#include "engine/core/Oqa.h"
#include "engine/gfx/Texture.h"
#include "fx/RingQuad.h"
#include "fx/StripQuad.h"

namespace {

// A 32 x 32 picture in the top-left quarter of a 64 x 64 texture.
struct SourceFixture {
    // The engine is declared before the texture, so it is constructed first and destroyed after
    // it.
    Oqa engine{Oqa::BareTag{}};
    Texture texture{64, 64, 0};
    Quad source;

    SourceFixture() {
        engine.hq2x = 1;
        source.pTexture = &texture;
        source.texelRect = ImageRect{0, 0, 32, 32};
        // 32 of 64 texels is half the texture, so the picture's UVs run from 0 to 0.5 both ways.
        source.uv = texture.pixelRectToUV(source.texelRect);
        source.updateSizeFromTexture();
    }
};

}  // namespace

TEST(FrameSkin, CornersKeepTheirSizeAndTheMiddleStretches) {
    SourceFixture f;
    FrameSkin frame(&f.source);
    ASSERT_EQ(frame.vertexBuffer.vertexCount, 24);
    frame.setInsets(8, 8, 8, 8);
    // Insets count texels from the picture's own edges: 8 / 64 = 0.125, and on the far side (32 -
    // 8) / 64 = 0.375.
    EXPECT_NEAR(frame.innerUV.uLeft, 0.125f, 1e-6);
    EXPECT_NEAR(frame.innerUV.vTop, 0.125f, 1e-6);
    EXPECT_NEAR(frame.innerUV.uRight, 0.375f, 1e-6);
    EXPECT_NEAR(frame.innerUV.vBottom, 0.375f, 1e-6);
    EXPECT_EQ(frame.size.width, 32.0f);  // the natural size after setInsets

    frame.resize(100, 40);
    EXPECT_EQ(frame.size.width, 100.0f);
    EXPECT_EQ(frame.size.height, 40.0f);
    // Positions are centred on the origin, so width 100 gives ±50 and the 8-wide borders end at
    // ±42. The texture coordinates stay those of the insets whatever the size.
    const float xs[4] = {-50, -42, 42, 50}, us[4] = {0, 0.125f, 0.375f, 0.5f};
    const float ys[4] = {20, 12, -12, -20}, vs[4] = {0, 0.125f, 0.375f, 0.5f};
    const Vertex* v = frame.vertexBuffer.data;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k < 2; ++k) {
                // Rows do not share vertices. Each owns 8, and its bottom edge repeats the top
                // edge of the next row, which is why r + k picks both y and v.
                const Vertex& got = v[8 * r + 2 * c + k];
                SCOPED_TRACE(testing::Message() << "row " << r << " column " << c << " vertex " << k);
                EXPECT_EQ(got.x, xs[c]);
                EXPECT_EQ(got.y, ys[r + k]);
                EXPECT_NEAR(got.u, us[c], 1e-6);
                EXPECT_NEAR(got.v, vs[r + k], 1e-6);
                EXPECT_EQ(got.z, 0.0f);
                EXPECT_EQ(got.color, 0xFFFFFFFFu);
            }
        }
    }
    // The middle part: 84 x 24.
    EXPECT_EQ(v[12].x - v[10].x, 84.0f);
    EXPECT_EQ(v[10].y - v[11].y, 24.0f);
}

TEST(FrameSkin, WithoutTopAndBottomTheMiddleRowSpansTheHeight) {
    SourceFixture f;
    FrameSkin frame(&f.source);
    // The middle two arguments are the top and bottom insets. With both 0 the outer rows have no
    // height, and row 1, from vertex 8, covers all of it.
    frame.setInsets(8, 0, 0, 8);
    // A width of 0 is not taken literally: the frame stays 32 wide.
    frame.resize(0, 50);
    EXPECT_EQ(frame.size.width, 32.0f);
    EXPECT_EQ(frame.size.height, 50.0f);
    EXPECT_EQ(frame.vertexBuffer.data[8].y, 25.0f);
    EXPECT_EQ(frame.vertexBuffer.data[9].y, -25.0f);
    EXPECT_NEAR(frame.vertexBuffer.data[8].v, 0.0f, 1e-6);
    EXPECT_NEAR(frame.vertexBuffer.data[9].v, 0.5f, 1e-6);
}

TEST(StripQuad, ColumnsTaperFromEndWidthToStartWidth) {
    SourceFixture f;
    struct Case {
        int columns;
        float xs[5];
        float halves[5];
        float us[5];
    };
    // Column 0 sits at x = 50 with the start width 30, the last column at x = -50 with the end
    // width 10. Column 1 of 5 is a quarter along: 30 - 20 / 4 = 25, half of which is 12.5. A
    // single column has no span to divide and takes the start values.
    const Case cases[] = {
        {5, {50, 25, 0, -25, -50}, {15, 12.5f, 10, 7.5f, 5}, {0.5f, 0.375f, 0.25f, 0.125f, 0}},
        {1, {50}, {15}, {0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns");
        StripQuad strip(c.columns);
        ASSERT_EQ(strip.vertexBuffer.vertexCount, 2 * c.columns);
        strip.setSource(f.source);
        strip.setShape(100, 10, 30);
        EXPECT_EQ(strip.size.width, 100.0f);
        EXPECT_EQ(strip.size.height, 30.0f);
        for (int i = 0; i < c.columns; ++i) {
            const Vertex& top = strip.vertexBuffer.data[2 * i];
            const Vertex& bottom = strip.vertexBuffer.data[2 * i + 1];
            EXPECT_EQ(top.x, c.xs[i]);
            EXPECT_EQ(bottom.x, c.xs[i]);
            EXPECT_EQ(top.y, c.halves[i]);
            EXPECT_EQ(bottom.y, -c.halves[i]);
            EXPECT_NEAR(top.u, c.us[i], 1e-6);
            EXPECT_NEAR(top.v, 0.0f, 1e-6);
            EXPECT_NEAR(bottom.v, 0.5f, 1e-6);
            EXPECT_EQ(top.color, 0xFFFFFFFFu);
        }
    }
}

TEST(RingQuad, ClosesOnItsFirstPair) {
    SourceFixture f;
    RingQuad ring(32);
    ASSERT_EQ(ring.vertexBuffer.vertexCount, 66);
    ring.setSource(f.source, 2.0f);
    ring.setRadii(10, 20);
    EXPECT_EQ(ring.size.width, 40.0f);
    EXPECT_EQ(ring.size.height, 40.0f);
    const Vertex* v = ring.vertexBuffer.data;
    // The match must be exact: sine and cosine of a full turn in floats need not equal those of 0,
    // and a small difference would leave a seam.
    EXPECT_EQ(v[64].x, v[0].x);
    EXPECT_EQ(v[64].y, v[0].y);
    EXPECT_EQ(v[65].x, v[1].x);
    EXPECT_EQ(v[65].y, v[1].y);
    EXPECT_NEAR(v[0].x, 10, 1e-5);
    EXPECT_NEAR(v[1].x, 20, 1e-5);
    EXPECT_NEAR(v[16].x, 0, 1e-4);  // a quarter round
    EXPECT_NEAR(v[16].y, 10, 1e-4);
    EXPECT_NEAR(v[17].y, 20, 1e-4);
    EXPECT_NEAR(v[0].u, 0, 1e-6);
    EXPECT_NEAR(v[32].u, 1, 1e-6);  // half way round, half the repeats
    // The closing pair repeats the first pair's position but has u = 2 instead of 0, so 32
    // segments need 33 pairs of their own.
    EXPECT_NEAR(v[64].u, 2, 1e-6);
    EXPECT_NEAR(v[0].v, 0, 1e-6);    // inner: vTop
    EXPECT_NEAR(v[1].v, 0.5f, 1e-6);  // outer: vBottom
}
