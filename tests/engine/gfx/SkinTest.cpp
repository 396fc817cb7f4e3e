// The skin's own coordinate system: anchors, point test, bounds and the
// identity mappings of a plain skin.
#include "engine/gfx/Skin.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "support/GraphicsScene.h"

namespace {

// EXPECT keeps going after a mismatch, so one failing vector reports each wrong component, and the
// text in what tells which table row it came from.
void expectVector(const Vector& actual, const Vector& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

}  // namespace

// The anchors are laid out like a numeric keypad: 1 is bottom left, 5 the middle and 9 top right,
// with y pointing up. Anchor 0 gives the same result as 5. The origin becomes the centre plus or
// minus half the size on each axis.
TEST(Skin, OriginAlignmentFollowsTheKeypad) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        unsigned anchor;
        Vector centre;
        Vector expected;
    };
    // A 32 x 16 drawing, centred on (0, 0) and off centre (a mesh skin).
    const Vector off{100.0f, -50.0f, 3.0f};
    // Half the size is (16, 8). Anchor 7 is left and top, so with the shifted centre it gives 100
    // - 16 = 84 and -50 + 8 = -42, while z is taken from the centre unchanged as 3.
    const Case cases[] = {
        {0, {}, {0, 0, 0}},         {1, {}, {-16, -8, 0}},      {2, {}, {0, -8, 0}},
        {3, {}, {16, -8, 0}},       {4, {}, {-16, 0, 0}},       {5, {}, {0, 0, 0}},
        {6, {}, {16, 0, 0}},        {7, {}, {-16, 8, 0}},       {8, {}, {0, 8, 0}},
        {9, {}, {16, 8, 0}},        {0, off, {100, -50, 3}},    {1, off, {84, -58, 3}},
        {5, off, {100, -50, 3}},    {7, off, {84, -42, 3}},     {9, off, {116, -42, 3}},
    };
    for (const Case& c : cases) {
        Skin skin;
        skin.size = {32.0f, 16.0f};
        skin.centre = c.centre;
        // The half-texel shift and atlas adjustments are replaced, z too.
        skin.origin = {-0.5f, 0.5f, 7.0f};
        skin.setOriginAlignment(c.anchor);
        expectVector(skin.origin, c.expected, "anchor " + std::to_string(c.anchor));
    }
}

// An anchor above 9 must leave the origin as it was, with the half-texel shift still in place. The
// centre is set to something other than the origin, so a fallback to the centre would fail here
// too.
TEST(Skin, OriginAlignmentOutsideTheKeypadChangesNothing) {
    Oqa engine{Oqa::BareTag{}};
    // 10 is the first value past the keypad. The cast turns -1 into UINT_MAX, the largest anchor a
    // caller can pass.
    const unsigned anchors[] = {10, 11, static_cast<unsigned>(-1), UINT_MAX / 2};
    for (unsigned anchor : anchors) {
        Skin skin;
        skin.size = {32.0f, 16.0f};
        skin.centre = {1.0f, 2.0f, 3.0f};
        skin.origin = {-0.5f, 0.5f, 0.0f};
        skin.setOriginAlignment(anchor);
        expectVector(skin.origin, {-0.5f, 0.5f, 0.0f}, "anchor " + std::to_string(anchor));
    }
}

// The covered area is half open on both axes: -width/2 <= x < width/2, and the same for y with the
// height. Two skins placed side by side therefore do not both claim a point on their common edge.
TEST(Skin, PointOverIncludesLeftAndBottomEdgesOnly) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        float width, height, x, y;
        bool expected;
    };
    // For 32 x 16 the limits are -16 and 16 across, -8 and 8 up. With size 0 both limits are 0,
    // and since the upper one is excluded even (0, 0) is outside.
    const Case cases[] = {
        {32, 16, 0, 0, true},
        {32, 16, -16, 0, true},           // left edge is inside
        {32, 16, 16, 0, false},           // right edge is outside
        {32, 16, 0, -8, true},            // bottom edge is inside
        {32, 16, 0, 8, false},            // top edge is outside
        {32, 16, -16, -8, true},          // bottom-left corner
        {32, 16, 15.999f, 7.999f, true},  // just inside top right
        {32, 16, -16.001f, 0, false},
        {32, 16, 0, -8.001f, false},
        {32, 16, 100, 100, false},
        {0, 0, 0, 0, false},              // an empty skin covers nothing
        {1, 1, -0.5f, -0.5f, true},
        {1, 1, 0.5f, -0.5f, false},
    };
    for (const Case& c : cases) {
        Skin skin;
        skin.size = {c.width, c.height};
        EXPECT_EQ(skin.isPointOver(c.x, c.y), c.expected)
            << c.width << "x" << c.height << " at (" << c.x << ", " << c.y << ")";
    }
}

TEST(Skin, PointOverIgnoresOriginAndCentre) {
    // The test is in the drawing's own coordinates, around (0, 0).
    Oqa engine{Oqa::BareTag{}};
    Skin skin;
    skin.size = {32.0f, 16.0f};
    skin.centre = {100.0f, 100.0f, 0.0f};
    // This makes the origin (100 - 16, 100 + 8, 0) = (84, 108, 0). If the point test took the
    // centre into account, both expectations below would come out the other way round.
    skin.setOriginAlignment(7);
    EXPECT_TRUE(skin.isPointOver(0.0f, 0.0f));
    EXPECT_FALSE(skin.isPointOver(100.0f, 100.0f));
}

// The corner is the top right one: half the size is added to x and y, and z is copied from the
// centre. For the second row that is 10 + 16 = 26 and -20 + 8 = -12, with z staying 5.
TEST(Skin, BoundsCornerIsCentrePlusHalfSize) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        Vector centre;
        float width, height;
        Vector expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, 32, 16, {16, 8, 0}},
        {{10, -20, 5}, 32, 16, {26, -12, 5}},
        {{0, 0, 0}, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Skin skin;
        skin.centre = c.centre;
        skin.size = {c.width, c.height};
        skin.origin = {99.0f, 99.0f, 99.0f};  // plays no part
        expectVector(skin.getBoundsCorner(), c.expected, "bounds corner");
    }
}

// A plain skin owns no vertices and has no warp of its own, so its mappings in both directions,
// current and previous, must return their input. Classes that build on it start from this
// behaviour.
TEST(Skin, PlainSkinDrawsNothingAndMapsPointsUnchanged) {
    Oqa engine{Oqa::BareTag{}};
    Skin skin;
    skin.size = {32.0f, 16.0f};
    EXPECT_EQ(skin.vertexBuffer.vertexCount, 0);
    EXPECT_EQ(skin.vertexBuffer.data, nullptr);

    // With no vertices to send, draw has to come back without needing its argument, and both
    // engine counters must stay at 0.
    skin.draw(nullptr);
    EXPECT_EQ(engine.vertices, 0);
    EXPECT_EQ(engine.vbufferWrites, 0);

    // The points include one far outside the 32 x 16 area, because the mapping must not clamp to
    // the size, and z values other than 0, because z must pass through as well.
    const Vector points[] = {{0, 0, 0}, {-16, 8, 2}, {1e6f, -3.5f, -1}};
    for (const Vector& p : points) {
        expectVector(skin.warpPoint(p), p, "warpPoint");
        expectVector(skin.unwarpPoint(p), p, "unwarpPoint");
        expectVector(skin.warpPointPrevious(p), p, "warpPointPrevious");
        expectVector(skin.unwarpPointPrevious(p), p, "unwarpPointPrevious");
    }
}

TEST(Skin, NewSkinIsAllZero) {
    Oqa engine{Oqa::BareTag{}};
    Skin skin;
    expectVector(skin.origin, {}, "origin");
    expectVector(skin.centre, {}, "centre");
    EXPECT_EQ(skin.size.width, 0.0f);
    EXPECT_EQ(skin.size.height, 0.0f);
}

// The class records are compared before any engine exists, so they must be complete without one.
// Only the object creation further down needs the engine.
TEST(Skin, RegisteredClasses) {
    struct Case {
        const RuntimeClass* record;
        const wchar_t* name;
        uint32_t classID;
        const RuntimeClass* parent;
    };
    const Case cases[] = {
        {&Skin::classRecord, L"Skin", 0x002F5895u, &OqaBase::classRecord},
        {&Quad::classRecord, L"Quad", 0x002E694Bu, &Skin::classRecord},
    };
    // The parent is compared by address, so each record has to point at the one shared record of
    // its base class. The factory check is an ASSERT because objects are created from these
    // records afterwards.
    for (const Case& c : cases) {
        EXPECT_EQ(c.record->name, c.name);
        EXPECT_EQ(c.record->classID, c.classID);
        EXPECT_EQ(c.record->parentClass, c.parent);
        ASSERT_NE(c.record->factory, nullptr);
    }

    // The factories make empty skins; a new quad has its four vertices.
    Oqa engine{Oqa::BareTag{}};
    // The pointer owns the new object and is declared after the engine, so the object is destroyed
    // first, while the engine still lives. The dynamic_cast then proves that the factory made the
    // right class and not just some link.
    std::unique_ptr<BasicLink> skin(static_cast<BasicLink*>(Skin::classRecord.createObject()));
    ASSERT_NE(dynamic_cast<Skin*>(skin.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Skin*>(skin.get())->vertexBuffer.vertexCount, 0);
    std::unique_ptr<BasicLink> quad(static_cast<BasicLink*>(Quad::classRecord.createObject()));
    ASSERT_NE(dynamic_cast<Quad*>(quad.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Quad*>(quad.get())->vertexBuffer.vertexCount, 4);
}

TEST(Skin, ApplyXformTranslatesByMinusOrigin) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene(GraphicsScene::WINDOW_320x200);
    {
        OqaGraphics& graphics = *scene.graphics;
        Skin skin;
        skin.size = {32.0f, 16.0f};
        skin.centre = {0.0f, 0.0f, 2.0f};
        // The origin becomes (0 - 16, 0 + 8, 2) = (-16, 8, 2), and applyXform moves by its
        // negative.
        skin.setOriginAlignment(7);

        // The matrix has to start from a known state, or the sums expected below would include
        // whatever was set before.
        graphics.resetWorldTransform();
        glTranslatef(10.0f, 20.0f, 0.0f);
        skin.applyXform();
        float m[16] = {};
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        // The origin shift comes after what was there: (10, 20, 0) + (16, -8, -2).
        EXPECT_FLOAT_EQ(m[12], 26.0f);
        // OpenGL stores matrices by column, so elements 12 to 14 hold the translation. Elements 0
        // and 5 are the x and y scale and must still be 1.
        EXPECT_FLOAT_EQ(m[13], 12.0f);
        EXPECT_FLOAT_EQ(m[14], -2.0f);
        EXPECT_FLOAT_EQ(m[0], 1.0f);
        EXPECT_FLOAT_EQ(m[5], 1.0f);
        EXPECT_EQ(graphics.firstGLError, 0u);
    }
}
