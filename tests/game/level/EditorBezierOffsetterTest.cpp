// The path between two paths: the fraction each spawn index takes in every
// mode, the blended knots, the preview while editing and the level-file
// checks.
#include "game/level/EditorBezierOffsetter.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelFile.h"
#include "game/paths/BezierPath.h"
#include "support/EditWorld.h"
#include "support/EditorPathKnots.h"
#include "support/ExpectVector.h"
#include "support/LoggedEngine.h"
#include "support/RolePair.h"
#include "support/TestLevel.h"

namespace {

// Three vertices along x at the height y.
void offsetterBound(EditorBezierPath* path, float y) {
    // Both bounds get the same x positions and tangents, so a blend differs from them only in
    // height. With bounds at 0 and 100, the height of a knot is the fraction in per cent.
    shapeEditorPath(path, {{{0, y, 0}, {10, 0, 0}}, {{100, y, 0}, {10, 0, 0}}, {{200, y, 0}, {10, 0, 0}}});
}

// The heights of the knots built for the index.
std::vector<float> offsetterKnotHeights(EditorBezierOffsetter& offsetter, int32_t index) {
    BezierPath built;
    offsetter.buildBezierPath(index, built, true);
    std::vector<float> ys;
    // An open path of n segments has n + 1 knots, hence the <=. The second condition keeps a path
    // without segments from being asked for knot 0, so an empty result means that nothing was
    // built.
    for (int32_t i = 0; i <= built.getSegmentCount() && built.getSegmentCount() > 0; ++i) {
        Vector v;
        built.getKnot(i, &v, nullptr);
        ys.push_back(v.y);
    }
    return ys;
}

}  // namespace

TEST(EditorBezierOffsetter, FractionsByMode) {
    LoggedEngine logged;
    struct Case {
        const char* name;
        int32_t mode;
        int32_t batching;
        std::vector<int32_t> indices;
        std::vector<float> fractions;
    };
    // Before the mode acts, the value is the index divided by the batching, rounded down, times
    // the step of 0.25. Index 5 gives 1.25, which mode 0 holds at 1, mode 1 wraps to 0.25 and mode
    // 2 reflects to 0.75. Wrapping leaves exactly 1 alone, as index 4 shows. Without a role, modes
    // 3 and 4 ignore the batching: index 5 in batches of two still gives 1.25 and not 0.5.
    const Case cases[] = {
        {"held at 1", 0, 1, {0, 1, 2, 3, 4, 5, 6}, {0, 0.25f, 0.5f, 0.75f, 1, 1, 1}},
        {"wrapping", 1, 1, {0, 1, 2, 3, 4, 5, 6}, {0, 0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f}},
        {"bouncing", 2, 1, {0, 1, 2, 3, 4, 5, 6, 8, 9}, {0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0, 0.25f}},
        {"batches of two", 0, 2, {0, 1, 2, 3, 4}, {0, 0, 0.25f, 0.25f, 0.5f}},
        {"batching 0 acts as 1", 0, 0, {0, 3}, {0, 0.75f}},
        {"unbounded", 7, 1, {6}, {1.5f}},
        {"random per path without a role", 3, 2, {0, 5}, {0, 1.25f}},
        {"random per vertex without a role", 4, 3, {2}, {0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorBezierOffsetter offsetter;
        offsetter.offsetterMode = c.mode;
        offsetter.offsetterBatching = c.batching;
        offsetter.offsetterStep = 0.25f;
        for (size_t k = 0; k < c.indices.size(); ++k) {
            SCOPED_TRACE(c.indices[k]);
            // Multiples of 0.25 are exact in floating point, so plain equality is enough.
            EXPECT_EQ(offsetter.fractionFor(c.indices[k]), c.fractions[k]);
        }
    }
}

TEST(EditorBezierOffsetter, BlendsBetweenItsBounds) {
    LoggedEngine logged;
    EditorBezierPath low, high;
    offsetterBound(&low, 0);
    offsetterBound(&high, 100);
    EditorBezierOffsetter offsetter;
    offsetter.offsetterStep = 0.25f;
    // Without both bounds, or with a second bound short of vertices: nothing.
    EXPECT_TRUE(offsetterKnotHeights(offsetter, 1).empty());
    offsetter.pBezier1.set(&low);
    EXPECT_TRUE(offsetterKnotHeights(offsetter, 1).empty());
    EditorBezierPath shorter;
    shapeEditorPath(&shorter, {{{0, 0, 0}, {10, 0, 0}}, {{100, 0, 0}, {10, 0, 0}}});
    // Two vertices against the three of the first bound leave the last one without a partner to
    // blend with.
    offsetter.pBezier2.set(&shorter);
    EXPECT_TRUE(offsetterKnotHeights(offsetter, 1).empty());
    offsetter.pBezier2.set(&high);
    // Index 1 times the step 0.25 is a quarter of the way from 0 to 100, so each of the three
    // knots is at 25.
    EXPECT_EQ(offsetterKnotHeights(offsetter, 1), (std::vector<float>{25, 25, 25}));
    // A looping offsetter closes what it builds; its own vertices play no part.
    offsetter.bLooping = true;
    int32_t index = 2;
    BezierPath built;
    offsetter.buildBezierPath(index, built, true);
    EXPECT_TRUE(built.bLooping);
    // Three knots make two segments, and closing adds the third, back to the first knot.
    EXPECT_EQ(built.getSegmentCount(), 3);
    // A bound that dies leaves the offsetter without it.
    {
        // The offsetter only refers to its bounds. The path dies at the end of this block while
        // still linked, and the link must then read null instead of dangling.
        EditorBezierPath gone;
        offsetter.pBezier1.set(&gone);
    }
    EXPECT_EQ(offsetter.pBezier1.get(), nullptr);
}

TEST(EditorBezierOffsetter, RandomModesDrawOncePerPathOrPerVertex) {
    RolePair pair;
    LevelPictures pictures;
    EditorBezierPath low, high;
    offsetterBound(&low, 0);
    offsetterBound(&high, 100);
    for (int32_t mode : {3, 4}) {
        SCOPED_TRACE(mode);
        EditorBezierOffsetter offsetter;
        offsetter.offsetterMode = mode;
        offsetter.pBezier1.set(&low);
        offsetter.pBezier2.set(&high);
        std::vector<float> first, again;
        // The random modes need a role to draw in; without one they fall back to index times step,
        // as the fraction table shows. The flags are therefore set only around the two builds and
        // cleared again after them.
        RolePair::as(pair.server, [&] {
            pair.server->bExecutesOnServer = pair.server->bExecutesOnClient = true;
            first = offsetterKnotHeights(offsetter, 1);
            again = offsetterKnotHeights(offsetter, 1);
            pair.server->bExecutesOnServer = pair.server->bExecutesOnClient = false;
        });
        ASSERT_EQ(first.size(), 3u);
        // The seed is drawn once: the same index builds the same path.
        EXPECT_EQ(first, again);
        EXPECT_GE(offsetter.seed, 0);
        const std::set<float> distinct(first.begin(), first.end());
        // Mode 3 uses one random fraction for the whole path, so its three knots share a height.
        // Mode 4 takes a fraction for each vertex, which gives three heights.
        EXPECT_EQ(distinct.size(), mode == 3 ? 1u : 3u);
        for (float y : first) {
            // The random fraction runs from 0 up to but not including 1, so no knot reaches the
            // upper bound at 100.
            EXPECT_GE(y, 0.0f);
            EXPECT_LT(y, 100.0f);
        }
    }
}

TEST(EditorBezierOffsetter, PreviewsTenPathsWhileEditing) {
    LoggedEngine logged;
    EditorBezierPath low, high;
    offsetterBound(&low, 0);
    offsetterBound(&high, 100);
    EditorBezierOffsetter offsetter;
    offsetter.pBezier1.set(&low);
    offsetter.pBezier2.set(&high);
    // The bounds are complete here, so the empty result comes from there being no editing scope
    // yet.
    EXPECT_TRUE(offsetter.previewCurves().empty());
    EditingScope editing;
    const std::vector<std::vector<Vertex>> curves = offsetter.previewCurves();
    ASSERT_EQ(curves.size(), 10u);
    // Each curve has two segments of 32 samples.
    for (const std::vector<Vertex>& curve : curves) EXPECT_EQ(curve.size(), 64u);
    EXPECT_NEAR(curves[0].front().y, 0.0f, 1e-3f);
    // The step is left at its default. Curve 9 lies at height 90, nine tenths of the way up, which
    // fits a default step of 0.1.
    EXPECT_NEAR(curves[9].back().y, 90.0f, 1e-3f);
    EXPECT_NEAR(curves[9].back().x, 200.0f, 1e-3f);
    // A step of 0 previews nothing rather than without end.
    offsetter.offsetterStep = 0.0f;
    EXPECT_TRUE(offsetter.previewCurves().empty());
}

TEST(EditorBezierOffsetter, LevelFileRefusesOneWithoutBoundsForPlayOnly) {
    LoggedEngine logged;
    LevelPictures pictures;
    struct Case {
        const char* name;
        bool bBounds;
        int32_t batching;
        const wchar_t* playReason;
        int32_t batchingRead;
    };
    const Case cases[] = {
        {"without bounds", false, 1, L"offsetter without two bounds", 1},
        {"batching 0", true, 0, nullptr, 1},
        {"batching 3", true, 3, nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorLevel* level = makeTestLevel();
        auto* low = new EditorBezierPath();
        auto* high = new EditorBezierPath();
        offsetterBound(low, 0);
        offsetterBound(high, 100);
        low->editorObjectUID = 60;
        high->editorObjectUID = 61;
        level->bezierList->appendChild(low);
        level->bezierList->appendChild(high);
        auto* offsetter = new EditorBezierOffsetter();
        offsetter->editorObjectUID = 62;
        offsetter->offsetterBatching = c.batching;
        if (c.bBounds) {
            offsetter->pBezier1.set(low);
            offsetter->pBezier2.set(high);
        }
        // Appended after its bounds, so that it is the last child when the file is read back; the
        // cast below relies on that.
        level->bezierList->appendChild(offsetter);
        std::vector<uint8_t> bytes = LevelFile::write(level);
        // The level goes before the bytes are read, so the loaded links can only lead to objects
        // made by the reading.
        delete level;
        for (LevelFile::Purpose purpose : {LevelFile::FOR_PLAY, LevelFile::FOR_EDITING}) {
            std::wstring reason;
            EditorLevel* read = LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason, purpose);
            // A refused level comes back as null with the reason filled in, so there is nothing to
            // delete. The same bytes must still open for editing.
            if (purpose == LevelFile::FOR_PLAY && c.playReason) {
                EXPECT_EQ(read, nullptr);
                EXPECT_EQ(reason, c.playReason);
                continue;
            }
            ASSERT_NE(read, nullptr) << std::string(reason.begin(), reason.end());
            auto* loaded = static_cast<EditorBezierOffsetter*>(read->bezierList->lastChild);
            // A batching of 0 is written as it is and becomes 1 on reading, while 3 passes
            // unchanged.
            EXPECT_EQ(loaded->offsetterBatching, c.batchingRead);
            EXPECT_EQ(loaded->pBezier1.get() != nullptr, c.bBounds);
            delete read;
        }
    }
    EXPECT_TRUE(logged.logContains("An offsetter's batching 0 is taken as 1."));
}

TEST(EditorBezierOffsetter, CtrlLLinksTheBoundsUnderThePointer) {
    EditWorld world;
    auto* offsetter = world.place<EditorBezierOffsetter>(0, 0);
    auto* first = world.place<EditorBezierPath>(0, 50);
    auto* second = world.place<EditorBezierPath>(0, 100);
    auto* other = world.place<A99Object>(0, 150);
    // Not a path, or L without Ctrl: no link.
    world.pointerEvents.hoverObject.set(other);
    // The last argument holds the modifier keys, 2 being Ctrl. The keys are right here but the
    // object under the pointer is not a path; the next try has a path but no Ctrl.
    world.key(offsetter, {DIK_L}, 2);
    world.pointerEvents.hoverObject.set(first);
    world.key(offsetter, {DIK_L});
    EXPECT_EQ(offsetter->pBezier1.get(), nullptr);
    // The first link fills pBezier1. With that one taken, the same keys over another path fill
    // pBezier2.
    EXPECT_TRUE(world.key(offsetter, {DIK_L}, 2));
    world.pointerEvents.hoverObject.set(second);
    EXPECT_TRUE(world.key(offsetter, {DIK_L}, 2));
    EXPECT_EQ(offsetter->pBezier1.get(), first);
    EXPECT_EQ(offsetter->pBezier2.get(), second);
    // The path's own keys do not grow an offsetter.
    world.key(offsetter, {DIK_A});
    EXPECT_EQ(offsetter->vertices.getChildCount(), 0u);
}
