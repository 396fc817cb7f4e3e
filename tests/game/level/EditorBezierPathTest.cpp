// The editor path: evaluation by distance and fraction in its three styles,
// the editing keys, the engine paths built from it and its level-file form.
#include "game/level/EditorBezierPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/gfx/Context.h"
#include "game/level/EditorBezierSegment.h"
#include "game/level/EditorBezierVertex.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelFile.h"
#include "game/paths/BezierPath.h"
#include "support/EditWorld.h"
#include "support/EditorPathKnots.h"
#include "support/ExpectVector.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"

namespace {

// (vertex, tangent) pairs.
using PathKnots = std::vector<std::pair<Vector, Vector>>;

// A straight open path along x at z 7: 100 long.
const PathKnots kPathStraight = {{{0, 0, 7}, {30, 0, 0}}, {{100, 0, 7}, {30, 0, 0}}};
// A square 25 a side with zero tangents, closed: a loop of length 100 whose
// sides ease in and out (0.4 along a side is 0.352 of its way).
const PathKnots kPathSquare = {{{0, 0, 0}, {}}, {{25, 0, 0}, {}}, {{25, 25, 0}, {}}, {{0, 25, 0}, {}}};
// One arch from (0, 0) to (100, 0) rising to 67.5 in the middle.
const PathKnots kPathArch = {{{0, 0, 0}, {0, 90, 0}}, {{100, 0, 0}, {0, -90, 0}}};
// Straight up with a zero end tangent.
const PathKnots kPathUp = {{{0, 0, 0}, {0, 30, 0}}, {{0, 100, 0}, {}}};
// Two vertices in one place, closed: a loop of length 0.
const PathKnots kPathPoint = {{{5, 5, 0}, {}}, {{5, 5, 0}, {}}};

}  // namespace

TEST(EditorBezierPath, EvaluationTable) {
    LoggedEngine logged;
    struct Case {
        const char* name;
        const PathKnots* knots;
        bool bLoop;
        // Style 0 takes both point and angle from the curve, style 1 takes both from the chord,
        // and style 2 takes the point from the chord and the angle from the curve.
        int32_t style;
        float distance;
        bool bExtendBefore;
        Vector point;
        // NAN stands for the curve's own angle at that distance, which is asked from evaluate()
        // below instead of being written out.
        float angle;
    };
    const float back = 3.1415927f;
    // On the square, 60 is two sides of 25 plus 10, or 0.4 of the third side, which runs from x 25
    // back to 0. The chord gives 25 - 0.4 x 25 = 15. The curve eases: 3 x 0.16 - 2 x 0.064 =
    // 0.352, so x is 25 - 8.8 = 16.2. On an open path, distances past either end stay at that end
    // unless the start is extended. A zero end tangent has no direction, so its angle is 0 even
    // though the path runs upwards.
    const Case cases[] = {
        {"before an open path's start", &kPathStraight, false, 0, -5, false, {0, 0, 7}, 0},
        {"before the start, extended", &kPathStraight, false, 0, -5, true, {-5, 0, 7}, 0},
        {"chord style, extended", &kPathStraight, false, 1, -5, true, {-5, 0, 7}, 0},
        {"a loop wraps 260 to 60", &kPathSquare, true, 0, 260, false, {16.2f, 25, 0}, back},
        {"a loop at 60", &kPathSquare, true, 0, 60, false, {16.2f, 25, 0}, back},
        {"a loop on its chords", &kPathSquare, true, 1, 60, false, {15, 25, 0}, back},
        {"the arch's top on the curve", &kPathArch, false, 0, 50.0f, false, {50, 67.5f, 0}, NAN},
        {"the arch's chord at half its length", &kPathArch, false, 1, 50.0f, false, {50, 0, 0}, 0},
        {"the arch's chord with the curve's angle", &kPathArch, false, 2, 50.0f, false, {50, 0, 0}, NAN},
        {"the arch's chord at a quarter", &kPathArch, false, 1, 25.0f, false, {25, 0, 0}, 0},
        {"a zero end tangent", &kPathUp, false, 0, 1000, false, {0, 100, 0}, 0},
        {"a loop of length 0", &kPathPoint, true, 0, 10, false, {5, 5, 0}, 0},
        {"a loop of length 0, chords", &kPathPoint, true, 1, -10, false, {5, 5, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorBezierPath path;
        path.style = c.style;
        shapeEditorPath(&path, *c.knots);
        if (c.bLoop) {
            path.closeLoop();
            // Runs after the closing, so that the length is measured with the closing segment in
            // place.
            path.onEdited();
        }
        // Arch distances are taken as shares of its length (per cent).
        const float d = c.knots == &kPathArch ? c.distance / 100.0f * path.totalLength : c.distance;
        // A value no case expects, so an angle that was never written shows up.
        float angle = -99.0f;
        const Vector p = path.evaluateStyle(d, &angle, c.bExtendBefore, false);
        expectNear(p, c.point, 1e-3f);
        if (!std::isnan(c.angle)) {
            EXPECT_NEAR(angle, c.angle, 1e-4f);
        } else {
            // The curve's direction at that point.
            float curveAngle = 0.0f;
            path.evaluate(d, &curveAngle, false, false);
            EXPECT_FLOAT_EQ(angle, curveAngle);
            EXPECT_NE(angle, 0.0f);
        }
        // The loops of length 0 are the risky ones: wrapping a distance by 0 would give NaN, where
        // the shared place of the vertices is wanted.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle));
    }
}

TEST(EditorBezierPath, LoopsLengthsAndFractions) {
    LoggedEngine logged;
    EditorBezierPath square;
    shapeEditorPath(&square, kPathSquare);
    square.closeLoop();
    square.onEdited();
    EXPECT_NEAR(square.totalLength, 100.0f, 1e-3f);
    ASSERT_EQ(square.segmentCount(), 4);
    expectNear(square.evaluate(-10, nullptr, true, true), square.evaluate(90, nullptr, true, true), 1e-3f);
    // -10 wraps to 90, which is 15 of 25 or 0.6 along the last side, from y 25 down to 0. Eased,
    // that is 0.648 of the way: 25 - 16.2 = 8.8.
    expectNear(square.evaluate(-10, nullptr, false, false), {0, 8.8f, 0}, 1e-3f);
    expectNear(square.evaluate(250, nullptr, false, false), square.evaluate(50, nullptr, false, false), 1e-3f);

    EditorBezierPath open;
    shapeEditorPath(&open, {{{0, 0, 0}, {10, 0, 0}}, {{50, 0, 0}, {10, 0, 0}}, {{50, 50, 0}, {0, 10, 0}}});
    float fraction = -1.0f;
    // The full length still belongs to the last segment, at fraction 1, and does not fall off the
    // end.
    EXPECT_EQ(open.findSegment(open.totalLength, &fraction), open.segments.lastChild);
    EXPECT_EQ(fraction, 1.0f);
    // A distance before the start is held at the first segment. The variable still holds 1 from
    // the check above, so the 0 proves that it was written through the third argument.
    EXPECT_EQ(open.findSegment(-3.0f, nullptr, &fraction), open.segments.firstChild);
    EXPECT_EQ(fraction, 0.0f);
    float a1 = 0.0f, a2 = 0.0f;
    const Vector byFraction = open.evaluateFraction(0.5f, &a1, false, false);
    const Vector byDistance = open.evaluate(open.totalLength / 2.0f, &a2, false, false);
    // Half the length is the same float whether multiplied by 0.5 or divided by 2, so the two ways
    // must agree exactly.
    EXPECT_EQ(byFraction, byDistance);
    EXPECT_EQ(a1, a2);
}

TEST(EditorBezierPath, VerticesGrowWithThirdOfChordTangents) {
    LoggedEngine logged;
    EditorBezierPath path;
    path.addVertex({0, 0, 0});
    path.addVertex({30, 0, 0});
    // The first vertex had no chord when it was added, so it gets its tangent with the second one:
    // a third of (30, 0) for both.
    expectNear(path.vertexAt(0)->tangent, {10, 0, 0});
    expectNear(path.vertexAt(1)->tangent, {10, 0, 0});
    path.addVertex({60, 30, 0});
    expectNear(path.vertexAt(0)->tangent, {10, 0, 0});
    expectNear(path.vertexAt(1)->tangent, {10, 0, 0});
    // A third of the new chord (30, 30). Vertex 1 keeps its earlier tangent, so adding a vertex
    // does not reshape the segment before it.
    expectNear(path.vertexAt(2)->tangent, {10, 10, 0});
    ASSERT_EQ(path.segmentCount(), 2);
    auto* second = static_cast<EditorBezierSegment*>(path.segments.lastChild);
    // Neighbouring segments share the vertex between them, so moving it bends both.
    EXPECT_EQ(second->v1.get(), path.vertexAt(1));
    EXPECT_EQ(second->v2.get(), path.vertexAt(2));
    EXPECT_EQ(second->pPath, &path);
    // The edit event brought the length along.
    EXPECT_GT(path.totalLength, 30.0f + 42.0f);
}

TEST(EditorBezierPath, EditingKeys) {
    EditWorld world;
    auto* path = world.place<EditorBezierPath>(100, 0);
    Context* context = path->findContext();
    // A at the pointer adds a vertex in the path's own coordinates.
    const Vector points[] = {{100, 0, 0}, {130, 0, 0}, {160, 30, 0}};
    for (const Vector& p : points) {
        // The pointer is in world coordinates and the path stands at x 100, so (160, 30) becomes
        // the vertex (60, 30).
        context->pointerPos = p;
        EXPECT_TRUE(world.key(path, {DIK_A}));
    }
    ASSERT_EQ(path->liveVertices().size(), 3u);
    expectNear(path->vertexAt(2)->vertex, {60, 30, 0});
    expectNear(path->vertexAt(2)->tangent, {10, 10, 0});
    // A with Shift adds nothing.
    world.key(path, {DIK_A}, 1);
    EXPECT_EQ(path->liveVertices().size(), 3u);

    // D drops the last vertex and its segment; not below three... two stay.
    EXPECT_TRUE(world.key(path, {DIK_D}));
    EXPECT_EQ(path->liveVertices().size(), 2u);
    EXPECT_EQ(path->segmentCount(), 1);
    // The key counts as handled even when it changes nothing; the same holds for a second C below.
    EXPECT_TRUE(world.key(path, {DIK_D}));
    EXPECT_EQ(path->liveVertices().size(), 2u);
    // C closes once.
    EXPECT_TRUE(world.key(path, {DIK_C}));
    EXPECT_TRUE(path->bLooping);
    // With two vertices, the closing segment runs back from the second to the first, next to the
    // one already there.
    EXPECT_EQ(path->segmentCount(), 2);
    EXPECT_TRUE(world.key(path, {DIK_C}));
    EXPECT_EQ(path->segmentCount(), 2);
    // The closing segment swings out past both ends.
    EXPECT_GT(path->totalLength, 60.0f);

    // M moves the nearest vertex (the first of equals) to the pointer.
    context->pointerPos = {115, 0, 0};
    // In the path's coordinates the pointer is at (15, 0), 15 away from both vertices, so the tie
    // goes to vertex 0.
    EXPECT_TRUE(world.motion(path, {115, 0, 0}, {115, 0, 0}, {DIK_M}));
    expectNear(path->vertexAt(0)->vertex, {15, 0, 0});
    expectNear(path->vertexAt(1)->vertex, {30, 0, 0});
    // N moves the nearest handle: vertex 1's at (40, 0).
    context->pointerPos = {140, 20, 0};
    // The pointer is at (40, 20) in the path. Vertex 1's handle at (40, 0) is 20 away, vertex 0's
    // at (25, 0) is 25 away. The tangent is the handle less its vertex: (40, 20) - (30, 0) = (10,
    // 20).
    EXPECT_TRUE(world.motion(path, {140, 20, 0}, {140, 20, 0}, {DIK_N}));
    expectNear(path->vertexAt(1)->tangent, {10, 20, 0});
    expectNear(path->vertexAt(0)->tangent, {10, 0, 0});
}

TEST(EditorBezierPath, OneVertexDoesNotClose) {
    EditWorld world;
    auto* path = world.place<EditorBezierPath>(0, 0);
    path->addVertex({0, 0, 0});
    EXPECT_TRUE(world.key(path, {DIK_C}));
    // The key is taken, but a single vertex would only be joined to itself, so the path stays
    // open.
    EXPECT_FALSE(path->bLooping);
    EXPECT_EQ(path->segmentCount(), 0);
}

TEST(EditorBezierPath, KeysDoNothingInTheGame) {
    EditWorld game(false);
    EditorBezierPath loose;
    // Vertices can still be added by direct calls in the game; it is the keys that are refused.
    loose.addVertex({0, 0, 0});
    loose.addVertex({10, 0, 0});
    game.key(&loose, {DIK_C});
    game.key(&loose, {DIK_A});
    EXPECT_FALSE(loose.bLooping);
    EXPECT_EQ(loose.liveVertices().size(), 2u);
}

TEST(EditorBezierPath, LevellingFlattensVerticesAndTangents) {
    EditWorld world;
    auto* path = world.place<EditorBezierPath>(0, 0);
    shapeEditorPath(path, {{{0, 10, 3}, {5, 5, 0}}, {{40, -20, 3}, {1, 7, 0}}, {{100, 50, 3}, {0, 9, 0}}});
    world.key(path, {DIK_L});
    const Vector vertices[] = {{0, 0, 3}, {40, 0, 3}, {100, 0, 3}};
    // Each tangent becomes a quarter of the flattened chord to the next vertex: 40 / 4 = 10 and 60
    // / 4 = 15. The last vertex has no next one and takes the chord before it, again 15. The
    // vertices lose their y but keep x and z.
    const Vector tangents[] = {{10, 0, 0}, {15, 0, 0}, {15, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        expectNear(path->vertexAt(i)->vertex, vertices[i]);
        expectNear(path->vertexAt(i)->tangent, tangents[i]);
    }
}

TEST(EditorBezierPath, ThreeSegmentsDrawNinetySixSamples) {
    LoggedEngine logged;
    EditorBezierPath path;
    shapeEditorPath(&path, {{{0, 0, 0}, {10, 0, 0}}, {{30, 0, 0}, {10, 0, 0}}, {{60, 0, 0}, {10, 0, 0}},
                            {{90, 0, 0}, {10, 0, 0}}});
    path.position = {5, 5, 0};
    // Brings the new position into effect before sampling: the samples are world points, so x runs
    // from 5 to 95 and not from 0 to 90.
    path.updateVisuals();
    const std::vector<Vertex> samples = path.curveSamples(0xff00ff80u);
    ASSERT_EQ(samples.size(), 96u);
    EXPECT_NEAR(samples.front().x, 5.0f, 1e-4f);
    EXPECT_NEAR(samples.back().x, 95.0f, 1e-3f);
    // The nearest point to (50, 20): on the chord that holds x 50.
    int32_t index = -1;
    float fraction = -1.0f;
    EditorBezierPath::nearestOnSamples(samples, {50, 20, 0}, &index, &fraction);
    // Stops the test here, since a negative index would turn into a huge one in the lookups below.
    ASSERT_GE(index, 0);
    EXPECT_LE(samples[static_cast<size_t>(index)].x, 50.0f);
    // The index names the sample that starts the nearest chord, so there must be another sample
    // after it.
    EXPECT_GE(samples[static_cast<size_t>(index) + 1].x, 50.0f);
}

TEST(EditorBezierPath, BuildsEnginePathsLocallyAndClosed) {
    LoggedEngine logged;
    EditorBezierPath path;
    shapeEditorPath(&path, {{{0, 0, 0}, {10, 0, 0}}, {{30, 0, 0}, {0, 10, 0}}, {{30, 30, 0}, {-10, 0, 0}}});
    path.position = {1000, 0, 0};
    path.updateVisuals();
    int32_t index = 0;
    BezierPath local;
    // With true, the knots stay in the path's own coordinates, and the position at x 1000 leaves
    // no trace in them.
    path.buildBezierPath(index, local, true);
    ASSERT_EQ(local.getSegmentCount(), 2);
    Vector v, t;
    local.getKnot(1, &v, &t);
    EXPECT_EQ(v, Vector(30, 0, 0));
    EXPECT_EQ(t, Vector(0, 10, 0));
    EXPECT_FALSE(local.bLooping);
    // Without a game the knots are the world points; the control offsets turn with the path.
    path.closeLoop();
    path.setScale(2, 2, 1);
    BezierPath world;
    path.buildBezierPath(index, world, false);
    ASSERT_EQ(world.getSegmentCount(), 3);
    EXPECT_TRUE(world.bLooping);
    world.getKnot(2, &v, &t);
    // The vertex (30, 30) is doubled by the scale and then moved by 1000. The tangent is an
    // offset, so it is scaled to (-20, 0) but not moved.
    EXPECT_EQ(v, Vector(1060, 60, 0));
    EXPECT_EQ(t, Vector(-20, 0, 0));
}

TEST(EditorBezierPath, LevelFileKeepsVerticesAndSegments) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorLevel* level = makeTestLevel();
    auto* path = new EditorBezierPath();
    // The z values of 9 and 4 are there to be lost: vertices and tangents come back from the file
    // with z 0.
    shapeEditorPath(path, {{{0, 0, 9}, {10, 0, 4}}, {{50, 20, 9}, {10, 5, 4}}, {{90, 0, 9}, {0, -5, 4}}});
    path->closeLoop();
    path->style = 2;
    path->onEdited();
    // Set wrong on purpose, and after onEdited(), which would measure it again. A reader that
    // trusted the stored length would return 3.
    path->totalLength = 3.0f;
    path->editorObjectUID = 40;
    level->bezierList->appendChild(path);
    std::vector<uint8_t> bytes = LevelFile::write(level);
    delete level;
    std::wstring reason;
    EditorLevel* read = LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason);
    ASSERT_NE(read, nullptr) << std::string(reason.begin(), reason.end());
    auto* loaded = static_cast<EditorBezierPath*>(read->bezierList->lastChild);
    // Checked before the members are used, because the cast above does not verify the type.
    ASSERT_EQ(loaded->getRuntimeClass(), &EditorBezierPath::classRecord);
    ASSERT_EQ(loaded->liveVertices().size(), 3u);
    // Closed, three vertices have three segments, the last leading back to the first.
    ASSERT_EQ(loaded->segmentCount(), 3);
    EXPECT_TRUE(loaded->bLooping);
    EXPECT_EQ(loaded->style, 2);
    expectNear(loaded->vertexAt(1)->vertex, {50, 20, 0});
    expectNear(loaded->vertexAt(1)->tangent, {10, 5, 0});
    for (BasicLink* link = loaded->segments.firstChild; link; link = link->next) {
        auto* s = static_cast<EditorBezierSegment*>(link);
        EXPECT_EQ(s->pPath, loaded);
        EXPECT_GT(s->length, 0.0f);
    }
    // The stored length gave way to the measured one.
    EXPECT_GT(loaded->totalLength, 150.0f);
    // The closing segment must end at the first vertex itself and not at a copy, or moving that
    // vertex would open the loop.
    EXPECT_EQ(static_cast<EditorBezierSegment*>(loaded->segments.lastChild)->v2.get(), loaded->vertexAt(0));
    delete read;
}

TEST(EditorBezierPath, PlayRefusesAPathWithoutSegmentsTheEditorOpensIt) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorLevel* level = makeTestLevel();
    auto* path = new EditorBezierPath();
    path->addVertex({0, 0, 0});
    path->editorObjectUID = 40;
    level->bezierList->appendChild(path);
    std::vector<uint8_t> bytes = LevelFile::write(level);
    delete level;
    std::wstring reason;
    // Without a purpose argument the level is read for play, where a single vertex is not enough
    // to follow.
    EXPECT_EQ(LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason), nullptr);
    EXPECT_EQ(reason, L"path without a segment");
    EditorLevel* edited =
        LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason, LevelFile::FOR_EDITING);
    ASSERT_NE(edited, nullptr) << std::string(reason.begin(), reason.end());
    delete edited;
}
