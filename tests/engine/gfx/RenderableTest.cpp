// Renderables on a logical screen of 640 x 480 without OpenGL (transform,
// anchors and point tests, bounds, culling, sphere tests, properties), and
// a quad drawn through one on a real device.
#include "engine/gfx/Renderable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PointerEventManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "support/ExpectFatal.h"
#include "support/ExpectVector.h"
#include "support/GraphicsScene.h"
#include "support/LogicalScreen.h"

namespace {

// A plain skin of the given size whose deletion can be watched.
class TestSkin : public Skin {
public:
    // Borrowed flag that the destructor sets to true; null means nobody is watching. It has to
    // outlive the skin.
    bool* pDeleted = nullptr;
    TestSkin(float width, float height) { size = {width, height}; }
    ~TestSkin() override {
        if (pDeleted) *pDeleted = true;
    }
};

}  // namespace

// Most cases leave all steps but one at the identity, so a failure names the step that broke. A
// point has the skin origin taken off first, then goes through scale, rotation and post-scale, and
// meets the post-matrix at the very end.
TEST(Renderable, TransformAppliesItsStepsInOrder) {
    LogicalScreen screen(640, 480);
    screen.graphics->viewportAspect = 0.6f;  // logical 0.75: aspect mode scales y by 1.25
    // Read by scale mode 2: a scale of 2 becomes 2 x 0.5 = 1 across and 2 x 0.25 = 0.5 up, which
    // takes (4, 8) to (4, 4).
    screen.graphics->renderScale = Vector(0.5f, 0.25f, 1.0f);
    struct Case {
        const char* name;
        Vector position, rotation, scale, postScale;
        // 0 takes the scale as it is, 1 corrects y for the aspect ratio, 2 multiplies by the
        // render scale.
        int scaleMode;
        Vector postTranslate;
        float postRotateZ;
        Vector skinOrigin;
        Vector local, world;
    };
    const Vector one{1, 1, 1}, zero{0, 0, 0};
    // The rotation names give the order in which the matrix is turned: y, x, z. A point meets the
    // turns the other way round. In "about x, then z", (1, 0, 0) goes by z to (0, 1, 0) and then
    // by x to (0, 0, 1). In the post-scale case (1, 0, 0) is scaled to (3, 0, 0), turned to (0, 3,
    // 0) and doubled to (0, 6, 0).
    const Case cases[] = {
        {"translation", {10, 20, 5}, zero, one, one, 0, zero, 0, zero, {1, 2, 3}, {11, 22, 8}},
        {"skin origin lands on the position", {10, 10, 0}, zero, one, one, 0, zero, 0, {5, 5, 0}, {5, 5, 0},
         {10, 10, 0}},
        {"about z", zero, {0, 0, PI / 2}, one, one, 0, zero, 0, zero, {1, 0, 0}, {0, 1, 0}},
        // (0, 0, 1) ends at (1, 0, 0) if x were turned first.
        {"about y, then x", zero, {PI / 2, PI / 2, 0}, one, one, 0, zero, 0, zero, {0, 0, 1}, {0, -1, 0}},
        // (1, 0, 0) ends at (0, 1, 0) if x were turned last.
        {"about x, then z", zero, {PI / 2, 0, PI / 2}, one, one, 0, zero, 0, zero, {1, 0, 0}, {0, 0, 1}},
        {"scale inside the rotation", zero, {0, 0, PI / 2}, {2, 3, 1}, one, 0, zero, 0, zero, {1, 1, 0}, {-3, 2, 0}},
        {"post-scale outside the rotation", zero, {0, 0, PI / 2}, {3, 1, 1}, {2, 2, 1}, 0, zero, 0, zero, {1, 0, 0},
         {0, 6, 0}},
        {"post-matrix acts last", {10, 0, 0}, zero, one, one, 0, zero, PI / 2, zero, {0, 0, 0}, {0, 10, 0}},
        {"post-matrix translation", {10, 0, 0}, zero, one, one, 0, {0, 0, 7}, 0, zero, {1, 1, 0}, {11, 1, 7}},
        {"plain scale", zero, zero, {2, 2, 1}, one, 0, zero, 0, zero, {4, 8, 0}, {8, 16, 0}},
        {"aspect-corrected scale", zero, zero, {2, 2, 1}, one, 1, zero, 0, zero, {4, 8, 0}, {8, 20, 0}},
        {"pixel-scaled", zero, zero, {2, 2, 1}, one, 2, zero, 0, zero, {4, 8, 0}, {4, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderable r;
        TestSkin skin(10, 10);
        skin.origin = c.skinOrigin;
        r.pSkin = &skin;
        // Has to be set before updateVisuals(), which then computes the inverse too; world2local()
        // below is fatal without it.
        r.bHasInvXform = true;
        r.position = c.position;
        r.rotation = c.rotation;
        r.scale = c.scale;
        r.postScale = c.postScale;
        r.scaleMode = c.scaleMode;
        // No case gives both a translation and a turn, so the order of these two calls does not
        // affect the results.
        r.postXform.translate(c.postTranslate.x, c.postTranslate.y, c.postTranslate.z);
        r.postXform.rotateZ(c.postRotateZ);

        const int inverses = screen.engine.invXforms;
        r.updateVisuals();
        // One update inverts the matrix once. The two conversions below then check that both
        // directions agree on the same pair of points.
        EXPECT_EQ(screen.engine.invXforms, inverses + 1);
        expectNear(r.local2world(c.local), c.world);
        expectNear(r.world2local(c.world), c.local);
        // The skin was declared after r and is destroyed first, so r must not be left pointing at
        // it.
        r.pSkin = nullptr;
    }
}

// Point tests use half-open edges: left and bottom belong to the drawing, right and top do not, so
// two drawings side by side never both claim a point on their common edge.
TEST(Renderable, AnchorsAndPointOverAtTheEdges) {
    LogicalScreen screen(640, 480);
    // A 32 x 16 skin at (100, 50): (x0, y0) is the drawing's bottom-left corner in the world.
    struct Case {
        unsigned anchor;
        float scale;
        float x0, y0;
    };
    // The anchors follow the layout of a numeric keypad: 7 puts the top-left corner on the
    // position, 3 the bottom-right one, 5 the centre. Anchor 7 at scale 1 gives a bottom edge at
    // 50 - 16 = 34; at scale 2 the height doubles and the edge drops to 50 - 32 = 18, as the
    // origin is scaled along with the skin.
    const Case cases[] = {
        {0, 1, 84, 42}, {5, 1, 84, 42}, {1, 1, 100, 50}, {3, 1, 68, 50}, {6, 1, 68, 42},
        {7, 1, 100, 34}, {9, 1, 68, 34}, {8, 1, 84, 34}, {7, 2, 100, 18}, {10, 1, 84, 42},  // 10: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " scale " << c.scale);
        TestSkin skin(32, 16);
        skin.setOriginAlignment(c.anchor);
        Renderable r;
        r.bHasInvXform = true;
        r.setTransform(&skin, nullptr, nullptr, nullptr, nullptr);
        // Writing the field does not move the object by itself. The setScale() below recomputes
        // the transform and picks the position up, so it has to come after this line, even for a
        // scale of 1.
        r.position = Vector(100, 50, 0);
        r.setScale(c.scale);
        const float w = 32 * c.scale, h = 16 * c.scale;
        struct Probe {
            float x, y;
            bool bOver;
        };
        const Probe probes[] = {
            {c.x0, c.y0, true},                    // left and bottom edges are inside
            {c.x0 + w - 0.25f, c.y0 + h - 0.25f, true},
            {c.x0 + w, c.y0, false},               // right edge is outside
            {c.x0, c.y0 + h, false},               // top edge is outside
            {c.x0 - 0.25f, c.y0, false},
            {c.x0, c.y0 - 0.25f, false},
        };
        for (const Probe& p : probes)
            EXPECT_EQ(r.isPointOver(Vector(p.x, p.y, 0)), p.bOver) << "at " << p.x << ", " << p.y;
        r.pSkin = nullptr;
    }
}

// The bounds are a sphere round the middle of the drawing, not round the position, with half the
// scaled diagonal as its radius. They are refreshed together with the transform, so the setters
// are enough here and nothing has to be rendered.
TEST(Renderable, BoundsFollowTheSkinCentreAndCorner) {
    LogicalScreen screen(640, 480);
    const float halfDiagonal = std::sqrt(16.0f * 16.0f + 8.0f * 8.0f);
    struct Case {
        const char* name;
        bool bSkin;
        Vector skinCentre;
        unsigned anchor;
        float scale;
        bool bSkipVisibility;
        Vector centre;
        float radius;
    };
    // With the top-left anchor the middle lies half a width right of the position and half a
    // height below it: (10 + 16, 20 - 8) = (26, 12). Anchor 11 leaves the origin alone, so there
    // the skin's own centre (4, 2) is what shifts the sphere to (14, 22).
    const Case cases[] = {
        {"no skin", false, {}, 0, 1, false, {10, 20, 3}, 0},
        {"centred skin", true, {}, 0, 1, false, {10, 20, 3}, halfDiagonal},
        {"top-left anchor", true, {}, 7, 1, false, {26, 12, 3}, halfDiagonal},
        {"scaled", true, {}, 0, 2, false, {10, 20, 3}, 2 * halfDiagonal},
        {"off-centre drawing", true, {4, 2, 0}, 11, 1, false, {14, 22, 3}, halfDiagonal},
        {"skips visibility: never computed", true, {}, 0, 1, true, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSkin skin(32, 16);
        skin.centre = c.skinCentre;
        skin.setOriginAlignment(c.anchor);
        Renderable r;
        r.bSkipVisibility = c.bSkipVisibility;
        const Vector position{10, 20, 3};
        r.setTransform(c.bSkin ? &skin : nullptr, &position, nullptr, nullptr, nullptr);
        r.setScale(c.scale);
        expectNear(r.boundsCentre, c.centre);
        EXPECT_NEAR(r.boundsRadius, c.radius, 1e-4f);
        // Without a skin no point is over the object, not even its own position. It keeps no
        // inverse either, so the answer has to come without world2local(), which would be fatal.
        if (!c.bSkin) {
            EXPECT_FALSE(r.isPointOver(position));
        }
        r.pSkin = nullptr;
    }
}

// A sphere is measured along x and y at the depth of its centre, not against the slanted sides of
// the view. At x = -330.5 and radius 10 it ends at -320.5 and is culled, though it would still
// reach across the slanted side. Touching an edge counts as visible.
TEST(Renderable, CullsItsSphereAgainstTheCurrentCamera) {
    LogicalScreen screen(640, 480);
    Context context;
    struct Case {
        const char* name;
        bool bInContext;
        bool bSkipVisibility;
        Vector centre;
        float radius;
        bool bVisible;
    };
    // The camera shows x -320..320 and y -240..240 at z = 0, twice that at z = 320.
    const Case cases[] = {
        {"inside", true, false, {0, 0, 0}, 10, true},
        {"touching the left edge", true, false, {-330, 0, 0}, 10, true},
        {"beyond the left edge", true, false, {-330.5f, 0, 0}, 10, false},
        {"touching the right edge", true, false, {330, 0, 0}, 10, true},
        {"beyond the right edge", true, false, {330.5f, 0, 0}, 10, false},
        {"touching the top edge", true, false, {0, 250, 0}, 10, true},
        {"beyond the top edge", true, false, {0, 250.5f, 0}, 10, false},
        {"beyond the bottom edge", true, false, {0, -250.5f, 0}, 10, false},
        {"far but deep", true, false, {600, 0, 320}, 10, true},
        {"far on the look plane", true, false, {600, 0, 0}, 10, false},
        {"skips visibility", true, true, {5000, 0, 0}, 10, true},
        {"outside any context", false, false, {5000, 0, 0}, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a current context there is no camera to cull against, and the object counts as
        // visible wherever it is.
        screen.engine.currentContext = c.bInContext ? &context : nullptr;
        Renderable r;
        r.bSkipVisibility = c.bSkipVisibility;
        r.boundsCentre = c.centre;
        r.boundsRadius = c.radius;
        // Starts at the opposite of the expected value, so a calcVisibility() that leaves the flag
        // untouched fails the case.
        r.bVisible = !c.bVisible;
        r.calcVisibility();
        EXPECT_EQ(r.bVisible, c.bVisible);
    }
    // The context is destroyed before the screen, so the engine must not keep pointing at it.
    screen.engine.currentContext = nullptr;
}

TEST(Renderable, RenderCountsItselfOnly) {
    LogicalScreen screen(640, 480);
    Context context;
    struct Case {
        const char* name;
        bool bHidden;
        Vector position;
        int considered, drawn;
    };
    // Considered counts objects that reach the visibility test, drawn those that pass it. Hiding
    // acts before both counters, culling between them.
    const Case cases[] = {
        {"visible", false, {0, 0, 0}, 1, 1},
        {"culled", false, {1000, 0, 0}, 1, 0},
        {"hidden: not even counted", true, {0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderable* parent = new Renderable();
        context.addChild(parent);
        parent->addChild(new Renderable());  // never reached through the parent
        parent->bHidden = c.bHidden;
        // Without a skin the bounds shrink to a point at the position, so x = 1000 lies far
        // outside the 320 the camera shows.
        parent->setTransform(nullptr, &c.position, nullptr, nullptr, nullptr);
        screen.engine.renderablesConsidered = screen.engine.renderablesDrawn = 0;
        // render() is called directly here, so the test sets the context itself. With none set the
        // culled case would count as visible.
        screen.engine.currentContext = &context;
        parent->render();
        screen.engine.currentContext = nullptr;
        EXPECT_EQ(screen.engine.renderablesConsidered, c.considered);
        EXPECT_EQ(screen.engine.renderablesDrawn, c.drawn);
        // The object is on the heap and in the tree, so it is given up through requestDelete().
        // The count of 2 at the end holds only if the parents of these cases are no longer
        // rendered.
        parent->requestDelete();
    }

    // Through the context every renderable of the tree draws itself once.
    Renderable* top = new Renderable();
    context.addChild(top);
    context.addChild(new Renderable());
    screen.engine.renderablesConsidered = 0;
    // Two objects were added and both are considered once: the walk over the tree belongs to the
    // context, not to render().
    context.renderContext();
    EXPECT_EQ(screen.engine.renderablesConsidered, 2);
}

TEST(Renderable, SphereTestsAreStrict) {
    LogicalScreen screen(640, 480);
    struct Case {
        const char* name;
        float aRadius, aSensitivity;
        Vector bCentre;
        float bRadius, bSensitivity;
        bool bCollide, bIntersect;
    };
    // Two spheres collide when their centres are closer than the sum of radius times sensitivity.
    // Mixed: 10 x 1 + 5 x 0.5 = 12.5, so 12.4 hits. (9, 0, 12) has length 15, exactly 10 + 5, and
    // misses. The bounds overlap ignores sensitivity, which is why 7.5 apart still intersects when
    // the collision fails.
    const Case cases[] = {
        {"exactly the sum apart", 10, 1, {15, 0, 0}, 5, 1, false, false},
        {"a little closer", 10, 1, {14.9f, 0, 0}, 5, 1, true, true},
        {"half sensitivity, just inside", 10, 0.5f, {7.4f, 0, 0}, 5, 0.5f, true, true},
        {"half sensitivity, exactly apart", 10, 0.5f, {7.5f, 0, 0}, 5, 0.5f, false, true},
        {"mixed sensitivity", 10, 1, {12.4f, 0, 0}, 5, 0.5f, true, true},
        {"in depth", 10, 1, {0, 0, 14.9f}, 5, 1, true, true},
        {"three dimensions exactly apart", 10, 1, {9, 0, 12}, 5, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderable a, b;
        a.boundsRadius = c.aRadius;
        a.collisionSensitivity = c.aSensitivity;
        b.boundsCentre = c.bCentre;
        b.boundsRadius = c.bRadius;
        b.collisionSensitivity = c.bSensitivity;
        const int collisions = screen.engine.collisions;
        EXPECT_EQ(a.collide(&b), c.bCollide);
        EXPECT_EQ(b.collide(&a), c.bCollide);
        // Each collide() call is counted, hit or miss, whichever object asks.
        EXPECT_EQ(screen.engine.collisions, collisions + 2);
        EXPECT_EQ(a.boundsIntersecting(&b), c.bIntersect);
    }

    struct PointCase {
        Vector p;
        float factor;
        bool bInsideBounds, bInsideCollision;
    };
    // Radius 10, sensitivity 0.5, centre (1, 1, 1).
    const PointCase points[] = {
        {{11, 1, 1}, 1, false, false},
        {{10.9f, 1, 1}, 1, true, false},
        {{20.9f, 1, 1}, 2, true, false},
        {{21, 1, 1}, 2, false, false},
        {{1, 5.9f, 1}, 1, true, true},
        {{1, 1, 6}, 1, true, false},
    };
    Renderable r;
    // Set by hand, with no setter called afterwards, because an update would compute the bounds
    // afresh from the missing skin.
    r.boundsCentre = Vector(1, 1, 1);
    r.boundsRadius = 10;
    r.collisionSensitivity = 0.5f;
    for (const PointCase& p : points) {
        SCOPED_TRACE(testing::Message() << p.p.x << ", " << p.p.y << ", " << p.p.z << " x" << p.factor);
        EXPECT_EQ(r.isPointInsideBounds(p.p, p.factor), p.bInsideBounds);
        EXPECT_EQ(r.isPointInsideCollisionBounds(p.p), p.bInsideCollision);
    }
}

// These calls stop the program instead of returning an answer. An object that skips visibility has
// no bounds to test, and in a pair it does not matter which of the two lacks them: one case marks
// the argument, the other the object itself.
TEST(Renderable, RefusedTestsAreFatal) {
    struct Case {
        const char* name;
        void (*run)();
        const char* text;
    };
    const Case cases[] = {
        {"bounds test of an object without bounds",
         [] {
             LogicalScreen screen(640, 480);
             Renderable r;
             r.bSkipVisibility = true;
             r.isPointInsideBounds(Vector(), 1);
         },
         "Statement: !bSkipVisibility\n"},
        {"collision test of an object without bounds",
         [] {
             LogicalScreen screen(640, 480);
             Renderable r;
             r.bSkipVisibility = true;
             r.isPointInsideCollisionBounds(Vector());
         },
         "Statement: !bSkipVisibility\n"},
        {"collision with an object without bounds",
         [] {
             LogicalScreen screen(640, 480);
             Renderable a, b;
             b.bSkipVisibility = true;
             a.collide(&b);
         },
         "Statement: !bSkipVisibility && !other->bSkipVisibility"},
        {"bounds overlap with an object without bounds",
         [] {
             LogicalScreen screen(640, 480);
             Renderable a, b;
             a.bSkipVisibility = true;
             a.boundsIntersecting(&b);
         },
         "Statement: !bSkipVisibility && !other->bSkipVisibility"},
        {"world to local without the inverse",
         [] {
             LogicalScreen screen(640, 480);
             // A new object keeps no inverse until bHasInvXform is set.
             Renderable r;
             r.world2local(Vector());
         },
         "Statement: bHasInvXform"},
        {"flattened object with an inverse",
         [] {
             LogicalScreen screen(640, 480);
             Renderable r;
             r.bHasInvXform = true;
             // Scale 0 in x and y makes a matrix without an inverse. It is fatal here because the
             // flag above asks for one.
             r.setScale(0);
         },
         "Error: Matrix inversion failed.\n Function: calcXform()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The texts hold parentheses and | signs, which a regular expression would read as
        // operators, so they are passed through regexLiteral().
        EXPECT_FATAL(c.run(), regexLiteral(c.text));
    }
}

// Each setter recomputes the transform at once, so local2world() can be asked straight after it.
// The steps build on one another: every expected point includes what the earlier calls left
// behind.
TEST(Renderable, SettersUpdateTheTransform) {
    LogicalScreen screen(640, 480);
    screen.engine.frameCount = 41;
    Renderable r;
    // A z scale unlike 1 shows that setScale() writes x and y and leaves z at 3.
    r.scale = Vector(1, 1, 3);
    const int updates = screen.engine.updateVisuals;

    r.setScale(2);
    EXPECT_EQ(r.scale, Vector(2, 2, 3));
    expectNear(r.local2world(Vector(1, 1, 1)), Vector(2, 2, 3));

    // The post-scale multiplies the scale: 2 x 0.5 = 1 across, while z stays 3 x 1.
    r.setPostScaleXY(0.5f);
    EXPECT_EQ(*r.getPostScale(), Vector(0.5f, 0.5f, 1));
    expectNear(r.local2world(Vector(1, 1, 1)), Vector(1, 1, 3));

    r.setPostScale(Vector(1, 1, 2));
    expectNear(r.local2world(Vector(1, 1, 1)), Vector(2, 2, 6));

    Matrix shift;
    shift.translate(100, 0, 0);
    r.setMatrix(shift);
    expectNear(r.local2world(Vector(1, 1, 1)), Vector(102, 2, 6));

    // Null arguments keep their fields; the transform is recomputed anyway.
    const Vector rotation{0, 0, PI};
    r.position = Vector(7, 0, 0);
    r.setTransform(nullptr, nullptr, &rotation, nullptr, nullptr);
    EXPECT_EQ(r.position, Vector(7, 0, 0));
    EXPECT_EQ(r.scale, Vector(2, 2, 3));
    // Half a turn takes the scaled point (2, 2, 6) to (-2, -2, 6). The position adds 7 and the
    // matrix 100, so x is 105. The 7 was written straight into the field and takes effect with
    // this call.
    expectNear(r.local2world(Vector(1, 1, 1)), Vector(105, -2, 6));

    // Five setter calls, five updates; the direct writes to scale and position add none.
    EXPECT_EQ(screen.engine.updateVisuals, updates + 5);
    EXPECT_EQ(r.lastUpdateFrame, 41);
}

TEST(Renderable, IsUnderThePointerOfItsContext) {
    LogicalScreen screen(640, 480);
    Context context;
    TestSkin skin(32, 16);
    Renderable* r = new Renderable();
    context.addChild(r);
    r->bHasInvXform = true;
    r->setTransform(&skin, nullptr, nullptr, nullptr, nullptr);
    struct Case {
        const char* name;
        // The pointer maps to world coordinates by taking off (320, 240), with y pointing up:
        // (320, 247.5) is world (0, 7.5), just below the skin's top edge at 8.
        Vector pointer;  // logical screen: (320, 240) is world (0, 0)
        bool bVisible, bSkipVisibility;
        bool bUnder;
        // Defaults to true, so that just the last case has to name it.
        bool bHasInvXform = true;
    };
    const Case cases[] = {
        {"on the centre", {320, 240, 0}, true, false, true},
        {"left edge", {304, 240, 0}, true, false, true},
        {"right edge", {336, 240, 0}, true, false, false},
        {"just inside the top", {320, 247.5f, 0}, true, false, true},
        {"top edge", {320, 248, 0}, true, false, false},
        {"culled", {320, 240, 0}, false, false, false},
        {"skips visibility", {320, 240, 0}, true, true, false},
        // Picking walks every object: one without the inverse is never
        // under the pointer, and tests nothing.
        {"no inverse transform", {320, 240, 0}, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer and the frame time are set before the tick, in which the context takes up
        // the new pointer. The object's flags follow after it, directly before the questions that
        // depend on them.
        screen.input->pointer = c.pointer;
        screen.setFrameDelta(0.02);
        context.tickContext(0, 0);
        r->bVisible = c.bVisible;
        r->bSkipVisibility = c.bSkipVisibility;
        r->bHasInvXform = c.bHasInvXform;
        EXPECT_EQ(r->isUnderPointer(), c.bUnder);
        int counter = 0;
        // Picking has to agree with isUnderPointer(): it returns the object or null.
        EXPECT_EQ(context.pick(&counter), c.bUnder ? r : nullptr);
    }
    // The context still owns r and is destroyed after the skin, so the pointer is cleared first.
    r->pSkin = nullptr;
}

TEST(Renderable, PublishesItsFieldsAfterTheBase) {
    LogicalScreen screen(640, 480);
    OqaBase plain;
    std::unique_ptr<PropertyContainer> baseTree(plain.makePropertyTree());
    // The base's own properties are counted, not assumed, so the test goes on working when the
    // base publishes more or fewer.
    const size_t baseCount = baseTree->getChildCount();
    struct Case {
        bool bOwnsSkin;
        std::vector<std::wstring> names;
    };
    // The order matters as well as the names. An object that owns its skin leaves pSkin out of the
    // list.
    const Case cases[] = {
        {false, {L"collisionSensitivity", L"position", L"rotation", L"scale", L"color", L"pSkin"}},
        {true, {L"collisionSensitivity", L"position", L"rotation", L"scale", L"color"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bOwnsSkin ? "owns its skin" : "shares its skin");
        Renderable r;
        r.bOwnsSkin = c.bOwnsSkin;
        std::unique_ptr<PropertyContainer> tree(r.makePropertyTree());
        std::vector<std::wstring> names;
        size_t index = 0;
        for (BasicLink* link = tree->firstChild; link; link = link->next, ++index) {
            // The base's properties come first in the list; what follows them was added by the
            // renderable.
            if (index < baseCount) continue;
            Property* property = static_cast<Property*>(link);
            names.push_back(property->name);
            if (property->name == L"position") {
                std::vector<std::wstring> axes;
                // The position is published as a property with one child for each axis.
                for (BasicLink* a = property->firstChild; a; a = a->next)
                    axes.push_back(static_cast<Property*>(a)->name);
                EXPECT_EQ(axes, (std::vector<std::wstring>{L"x", L"y", L"z"}));
            }
            if (property->name == L"pSkin") {
                EXPECT_EQ(property->flags & 0x20, 0x20);
            }
        }
        EXPECT_EQ(names, c.names);
    }
}

TEST(Renderable, DeletesOnlyAnOwnedSkin) {
    LogicalScreen screen(640, 480);
    struct Case {
        const char* name;
        bool bOwnsSkin, bDeleteSkin;
        bool bDeleted;
    };
    const Case cases[] = {
        {"owned", true, false, true},
        {"shared", false, false, false},
        {"shared, deleted on request", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the block below, because the skin's destructor writes to it when r goes
        // out of scope, or later still for a shared skin.
        bool bDeleted = false;
        TestSkin* skin = new TestSkin(8, 8);
        skin->pDeleted = &bDeleted;
        {
            Renderable r;
            r.pSkin = skin;
            r.bOwnsSkin = c.bOwnsSkin;
            if (c.bDeleteSkin) {
                // Deletes the skin even when it is shared and clears the pointer, so the
                // destructor of r finds nothing left to delete.
                r.deleteSkin();
                EXPECT_EQ(r.pSkin, nullptr);
            }
        }
        EXPECT_EQ(bDeleted, c.bDeleted);
        // A shared skin outlives its renderable, and freeing it is then up to the test.
        if (!bDeleted) delete skin;
    }
}

TEST(Renderable, ReadStateTakesEffectAtOnce) {
    LogicalScreen screen(640, 480);
    Renderable source, copy;
    source.position = Vector(12, -7, 3);
    source.scale = Vector(2, 2, 1);
    source.color = 0x80FF0000u;
    Packet packet(PACKET_LOCAL);
    // The same call writes and reads: the packet's direction decides, and rewindToRead() switches
    // it in between.
    source.netSerialize(packet);
    packet.rewindToRead();
    copy.netSerialize(packet);
    ASSERT_FALSE(packet.hasError());
    EXPECT_EQ(copy.color, 0x80FF0000u);
    // No setter was called on the copy, so reading itself has to refresh the transform: 1 x 2 + 12
    // = 14 and 1 x 2 - 7 = -5. The bounds follow too, and with no skin they sit at the position.
    expectNear(copy.local2world(Vector(1, 1, 0)), Vector(14, -5, 3));
    expectNear(copy.boundsCentre, Vector(12, -7, 3));
}

TEST(Renderable, ReadTransformThatCannotBeInvertedIsMalformed) {
    LogicalScreen screen(640, 480);
    struct Case {
        const char* name;
        Vector scale;
        bool bHasInvXform;
        bool bError;
    };
    // A scale of 0 on a single axis is enough to leave the matrix without an inverse. What would
    // be fatal through a setter only marks the packet as faulty here, and an object that keeps no
    // inverse accepts the same scale.
    const Case cases[] = {
        {"scale 0 across x", Vector(0, 1, 1), true, true},
        {"scale 0 everywhere", Vector(0, 0, 0), true, true},
        {"scale 2", Vector(2, 2, 1), true, false},
        {"scale 0 without an inverse kept", Vector(0, 1, 1), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderable source, copy;
        source.position = Vector(12, -7, 3);
        source.scale = c.scale;
        // Set on the reader, not the source: the reader is the one that has to invert what
        // arrives.
        copy.bHasInvXform = c.bHasInvXform;
        Packet packet(PACKET_LOCAL);
        source.netSerialize(packet);
        packet.rewindToRead();
        copy.netSerialize(packet);
        EXPECT_EQ(packet.hasError(), c.bError);
        if (c.bError) {
            // Left at the identity, usable.
            expectNear(copy.local2world(Vector(1, 1, 0)), Vector(1, 1, 0));
            expectNear(copy.world2local(Vector(5, 6, 0)), Vector(5, 6, 0));
        }
    }
}

// Window pixels (pixelAt) count y from the bottom row: world (x, y) is pixel
// (x + 400, y + 240).
TEST(RenderableDevice, DrawsItsQuadWhereTheAnchorPutsIt) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    OqaGraphics& graphics = *scene.graphics;
    // The probes below rely on this width, at which one world unit covers one pixel.
    ASSERT_EQ(graphics.viewport.width(), 800);

    const uint32_t GREEN = 0xFF00FF00u, BLACK = 0xFF000000u;
    struct Case {
        const char* name;
        float rotationZ;
        int probeX, probeY;
        uint32_t expected;
    };
    // A 100 x 50 quad with its top-left corner at world (-300, 200):
    // pixels x 100..200, y 390..440.
    const Case cases[] = {
        {"inside", 0, 150, 415, GREEN},
        {"left of it", 0, 95, 415, BLACK},
        {"above it", 0, 150, 445, BLACK},
        {"below it", 0, 150, 385, BLACK},
        // Half a turn about its corner: pixels x 0..100, y 440..480.
        {"turned, inside", PI, 50, 460, GREEN},
        {"turned, old place", PI, 150, 415, BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Context context;
        context.clearColor = BLACK;
        Quad quad;
        quad.setSize(100, 50);
        // Anchor 7 makes the position the quad's top-left corner, which is also the point it turns
        // about.
        quad.setOriginAlignment(7);
        Renderable* r = new Renderable();
        context.addChild(r);
        // The quad is given no texture, so this colour is what the probes find inside it.
        r->color = GREEN;
        const Vector position{-300, 200, 0}, rotation{0, 0, c.rotationZ};
        r->setTransform(&quad, &position, &rotation, nullptr, nullptr);

        graphics.setInitialFrameRenderState();
        context.renderContext();
        EXPECT_EQ(pixelAt(c.probeX, c.probeY), c.expected) << std::hex << pixelAt(c.probeX, c.probeY);
        EXPECT_EQ(graphics.firstGLError, 0u);
        r->pSkin = nullptr;
    }
}

TEST(RenderableDevice, MarksTheObjectUnderThePointerAndTheFocus) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    OqaGraphics& graphics = *scene.graphics;
    PointerEventManager manager;
    // The manager is a local object behind a global pointer, so the pointer has to be cleared
    // before the test ends.
    OQA->pPointerEventManager = &manager;
    std::unique_ptr<Texture> black = solidTexture(0xFF000000u, false);

    struct Case {
        const char* name;
        bool bHover, bFocus, bReleaseMode;
        int red;       // of a pixel inside the black quad, away from its diagonal
        int vertices;  // 4 for the quad, 4 more for the overlay and for the outline, 64 for the circle
    };
    // The vertex counts add up from the parts drawn: 4 for the quad, 4 + 64 more for overlay and
    // circle give 72, and another 4 for the outline give 76.
    const Case cases[] = {
        {"neither", false, false, false, 0, 4},
        {"under the pointer: overlay and circle", true, false, false, 0x40, 72},
        {"focus: outline", false, true, false, 0, 8},
        {"both", true, true, false, 0x40, 76},
        {"release mode marks nothing", true, true, true, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OQA->bReleaseMode = c.bReleaseMode;
        Context context;
        // A red background tells a missing quad from a black one: without the quad the probe would
        // read 255, not 0 or 0x40.
        context.clearColor = 0xFF0000FFu;
        Quad quad;
        quad.setSize(100, 50);
        quad.setOriginAlignment(7);
        quad.pTexture = black.get();
        Renderable* r = new Renderable();
        context.addChild(r);
        const Vector position{-300, 200, 0};
        r->setTransform(&quad, &position, nullptr, nullptr, nullptr);
        manager.hoverObject = c.bHover ? r : nullptr;
        manager.focusObject = c.bFocus ? r : nullptr;

        graphics.setInitialFrameRenderState();
        // Set to zero just before rendering, so that the count covers this one frame.
        OQA->vertices = 0;
        context.renderContext();
        // Quad pixels x 100..200, y 390..440; the diagonal runs through the middle.
        EXPECT_NEAR(pixelAt(120, 430) & 0xFF, c.red, 2) << std::hex << pixelAt(120, 430);
        EXPECT_EQ(OQA->vertices, c.vertices);
        EXPECT_EQ(graphics.firstGLError, 0u);
        r->pSkin = nullptr;
    }
    // The mode is a global switch that the last case leaves on.
    OQA->bReleaseMode = false;
    OQA->pPointerEventManager = nullptr;
}
