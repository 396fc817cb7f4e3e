// Vertex buffers: allocation, colouring and the frame counters without a
// window; drawing, texture state and the debug overlays in a real OpenGL
// window (SDL's offscreen driver in headless runs).
#include "engine/gfx/VertexBuffer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Texture.h"
#include "support/ExpectFatal.h"
#include "support/GraphicsScene.h"
#include "support/PictureFixtures.h"

namespace {

// A strip covering the square [left, left + side] x [bottom, bottom + side],
// mapped onto the first texels of a texture (the 4 x 4 picture of a 256 x 256
// texture).
void fillSquare(VertexBuffer& vb, float left, float bottom, float side, uint32_t color) {
    const float xs[4] = {left, left + side, left, left + side};
    const float ys[4] = {bottom + side, bottom + side, bottom, bottom};
    const float far = 2.0f / 256.0f;
    const float us[4] = {0, far, 0, far};
    const float vs[4] = {0, 0, far, far};
    for (int i = 0; i < 4; ++i) vb.data[i] = Vertex{us[i], vs[i], color, xs[i], ys[i], 0.0f};
}

GLint texEnvMode() {
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode;
}

class VertexBufferDraw : public DrawingTest {};

}  // namespace

TEST(VertexBuffer, ResizeAllocatesOnlyForAPositiveNewCount) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        int32_t first, second;
        bool bSameArray;  // the array is kept
        bool bData;       // an array after the resize
    };
    const Case cases[] = {
        {4, 4, true, true}, {4, 6, false, true}, {4, 0, false, false}, {0, 3, false, true}, {2, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " -> " << c.second);
        VertexBuffer vb(c.first);
        EXPECT_EQ(vb.data != nullptr, c.first > 0);
        const Vertex* before = vb.data;
        vb.resize(c.second);
        EXPECT_EQ(vb.vertexCount, c.second);
        EXPECT_EQ(vb.data != nullptr, c.bData);
        if (c.bSameArray) {
            EXPECT_EQ(vb.data, before);
        }
    }
    // The factory makes an empty buffer.
    std::unique_ptr<BasicLink> made(static_cast<BasicLink*>(VertexBuffer::classRecord.createObject()));
    EXPECT_EQ(static_cast<VertexBuffer*>(made.get())->vertexCount, 0);
    EXPECT_EQ(static_cast<VertexBuffer*>(made.get())->data, nullptr);
}

TEST(VertexBuffer, SetColorWritesEveryVertexAndCountsOneWrite) {
    Oqa engine{Oqa::BareTag{}};
    for (int32_t count : {0, 1, 5}) {
        VertexBuffer vb(count);
        for (int32_t i = 0; i < count; ++i) vb.data[i] = Vertex{0.5f, 0.25f, 0u, float(i), 2.0f, 3.0f};
        engine.vbufferWrites = 0;
        vb.setColor(0x800000FFu);
        EXPECT_EQ(engine.vbufferWrites, 1) << count;
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_EQ(vb.data[i].color, 0x800000FFu);
            EXPECT_EQ(vb.data[i].x, float(i));  // the rest stays
            EXPECT_EQ(vb.data[i].u, 0.5f);
        }
        vb.markWritten();
        EXPECT_EQ(engine.vbufferWrites, 2);
    }
    // GL_T2F_C4UB_V3F: u, v, colour bytes red first, x, y, z.
    const Vertex v{1.0f, 2.0f, 0x800000FFu, 3.0f, 4.0f, 5.0f};
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&v);
    EXPECT_EQ(bytes[8], 0xFF);
    EXPECT_EQ(bytes[11], 0x80);
    EXPECT_EQ(offsetof(Vertex, x), 12u);
}

TEST(VertexBuffer, EmptyBufferDrawsAndCountsNothing) {
    Oqa engine{Oqa::BareTag{}};
    VertexBuffer vb(0);
    engine.vertices = 0;
    // Not even the kind is looked at: nothing reaches OpenGL.
    vb.draw(nullptr, 6, 0, -1);
    EXPECT_EQ(engine.vertices, 0);
}

TEST(VertexBufferDeathTest, UnknownPrimitiveKindIsFatal) {
    for (int32_t kind : {6, -1}) {
        EXPECT_FATAL(
            {
                Oqa engine{Oqa::BareTag{}};
                VertexBuffer vb(3);
                vb.draw(nullptr, kind, 0, -1);
            },
            "Error: Unknown primitive type " + std::to_string(kind) + "\n Function: draw\\(\\)");
    }
}

TEST_F(VertexBufferDraw, DrawsTheRangeAndCountsItsVertices) {
    struct Case {
        int32_t startAt, length;
        int expected;
    };
    VertexBuffer vb(4);
    for (const Case& c : {Case{0, -1, 4}, Case{1, -1, 3}, Case{1, 2, 2}, Case{0, 0, 0}}) {
        fillSquare(vb, -50, -50, 100, 0xFF0000FFu);
        OQA->vertices = 0;
        vb.draw(nullptr, VertexBuffer::PRIM_TRIANGLE_STRIP, c.startAt, c.length);
        EXPECT_EQ(OQA->vertices, c.expected) << c.startAt << "," << c.length;
    }
    // The whole strip shows its colour; texturing is on again afterwards.
    scene->beginFrame();
    vb.draw(nullptr, VertexBuffer::PRIM_TRIANGLE_STRIP, 0, -1);
    EXPECT_EQ(scene->pixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(redOf(scene->pixelAt(100, 100)), 0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(scene->graphics->firstGLError, 0u);
}

TEST_F(VertexBufferDraw, OpaqueTextureIgnoresTheVertexColourAndBlending) {
    struct Case {
        const char* what;
        uint32_t texel;
        bool bHasAlpha;
        uint32_t expected;  // over black, vertex colour opaque red
    };
    const Case cases[] = {
        // Replaced: the texel as it is, even with alpha 0, and no tint.
        {"opaque white", 0xFFFFFFFFu, false, 0xFFFFFFFFu},
        {"opaque, alpha bytes 0", 0x00FFFFFFu, false, 0xFFFFFFFFu},
        // Modulated by the vertex colour, as the caller set it.
        {"alpha white", 0xFFFFFFFFu, true, 0xFF0000FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Texture> texture = solidTexture(c.texel, c.bHasAlpha);
        VertexBuffer vb(4);
        fillSquare(vb, -50, -50, 100, 0xFF0000FFu);
        scene->beginFrame();
        vb.draw(texture.get(), VertexBuffer::PRIM_TRIANGLE_STRIP, 0, -1);
        EXPECT_EQ(scene->pixelAt(0, 0) | 0xFF000000u, c.expected);
        // Blending and the modulate mode are back.
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_EQ(texEnvMode(), GL_MODULATE);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(VertexBufferDraw, DebugOverlaysDrawAgainAndLeaveTheColours) {
    struct Case {
        int debugLevel;
        int vertices;  // counted for one textured draw of 4
        int brightness;  // red byte of the black texture's pixel
    };
    const Case cases[] = {
        {0, 4, 0},
        {0x40, 8, 0x40},   // white at alpha 0x40 over black
        {0x08, 8, 0},      // an outline: the centre stays as drawn
        {0x48, 12, 0x40},
    };
    std::unique_ptr<Texture> black = solidTexture(0xFF000000u, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debugLevel);
        VertexBuffer vb(4);
        fillSquare(vb, -50, -50, 100, 0u);
        const uint32_t colours[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu};
        for (int i = 0; i < 4; ++i) vb.data[i].color = colours[i];
        OQA->debugLevel = c.debugLevel;
        OQA->vertices = 0;
        OQA->vbufferWrites = 0;
        scene->beginFrame();
        vb.draw(black.get(), VertexBuffer::PRIM_TRIANGLE_STRIP, 0, -1);
        OQA->debugLevel = 0;
        EXPECT_EQ(OQA->vertices, c.vertices);
        EXPECT_EQ(OQA->vbufferWrites, 0);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(vb.data[i].color, colours[i]) << i;
        // Off the outline's diagonal from the top right to the bottom left.
        EXPECT_NEAR(redOf(scene->pixelAt(25, -25)), c.brightness, 2);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
}
