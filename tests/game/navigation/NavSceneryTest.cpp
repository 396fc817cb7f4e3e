// Commands that read the scenery level's camera, and the Bezier move that
// draws its end point from a box, on a server and a client.
#include <gtest/gtest.h>

#include <functional>

#include "engine/net/NetRandom.h"
#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToScenery.h"
#include "game/navigation/NavGlueToSceneryRPCs.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavGotoBezierGlued.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavGotoBezierScenery.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavRig.h"
#include "game/navigation/NavStaticJIT.h"
#include "game/navigation/NavStaticJITRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/RolePair.h"

namespace {

// The server's objects of one case, handed to its check. The command is kept by its base type, so
// a check that reads knots has to cast it to the type its own builder made.
struct SceneryProgram {
    Navigator* navigator = nullptr;
    NavCommand* command = nullptr;
};

}  // namespace

TEST(NavCommand, SceneryCases) {
    // The camera looks at (0, 0) while the program is built, at `before`
    // for a first frame of 0.125 s (the begin), at `after` for a second.
    struct Case {
        const char* name;
        std::function<NavCommand*(Navigator*)> build;
        Vector before;
        Vector after;
        std::function<void(const SceneryProgram&)> check;
    };
    // Three knots at x 0, 100 and 200, so that there is a middle knot which neither glue flag
    // names. The two glued cases share it and differ in the flags alone.
    auto bezier = [](NavGotoBezierGlued* c) {
        NavMoveConstructRPC::send(c, 0.0f, true);
        NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, 0.0f), Vector());
        NavGotoBezierAddKnotRPC::send(c, Vector(100.0f, 0.0f), Vector());
        NavGotoBezierAddKnotRPC::send(c, Vector(200.0f, 0.0f), Vector());
    };
    const Case cases[] = {
        {"static in the scenery: 300 lower after a 300-unit scroll up",
         [](Navigator* n) {
             // The object keeps its place in the scenery, so it moves against the camera: y 50
             // less a scroll of 300 is -250, while x stays at 100.
             NavStaticJIT* c = NavRig::create<NavStaticJIT>(
                 [](NavStaticJIT* s) { NavStaticJITConstructRPC::send(s, Vector(100.0f, 50.0f), 0.5f); });
             NavigatorAppendCommandRPC::send(n, c);
             return c;
         },
         Vector(), Vector(0.0f, 300.0f),
         [](const SceneryProgram& p) { EXPECT_EQ(p.navigator->position, Vector(100.0f, -250.0f)); }},
        {"glued to the scenery from where the previous command left off",
         [](Navigator* n) {
             // The jump gives the command a start that differs from what it was constructed with:
             // angle 0.25 against 1.0. The camera is at 0 when the command begins and at 40 in the
             // second frame, so x goes from 10 to -30 and y stays at 20.
             NavigatorJumpToRPC::send(n, Vector(10.0f, 20.0f), 0.25f, nullptr);
             NavGlueToScenery* c = NavRig::create<NavGlueToScenery>(
                 [](NavGlueToScenery* s) { NavGlueToSceneryConstructRPC::send(s, 1.0f); });
             NavigatorAppendCommandRPC::send(n, c);
             return c;
         },
         Vector(), Vector(40.0f, 0.0f),
         [](const SceneryProgram& p) {
             // The begin replaced the constructed angle with the start angle.
             EXPECT_EQ(p.navigator->position, Vector(-30.0f, 20.0f));
             EXPECT_EQ(p.navigator->heading, 0.25f);
         }},
        {"a path fixed in the scenery",
         [](Navigator* n) {
             NavGotoBezierScenery* c = NavRig::create<NavGotoBezierScenery>(
                 [](NavGotoBezierScenery* s) { NavMoveConstructRPC::send(s, 0.0f, true); });
             NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, 0.0f), Vector());
             NavGotoBezierAddKnotRPC::send(c, Vector(100.0f, 0.0f), Vector());
             // Written directly on both peers, before the command is queued and can begin. The
             // origin (100, 10) less the camera's move of 30 gives the expected (70, 10).
             c->pathOrigin = Vector(100.0f, 10.0f);
             NavigatorAppendCommandRPC::send(n, c);
             return c;
         },
         Vector(), Vector(30.0f, 0.0f),
         [](const SceneryProgram& p) { EXPECT_EQ(p.navigator->position, Vector(70.0f, 10.0f)); }},
        {"glued knots without flags: none moves",
         [bezier](Navigator* n) {
             // The camera moves by 30 between the build and the begin, just as in the next case,
             // so unchanged knots are due to the missing flags and not to a camera at rest.
             NavGotoBezierGlued* c = NavRig::create<NavGotoBezierGlued>(bezier);
             NavigatorAppendCommandRPC::send(n, c);
             return c;
         },
         Vector(30.0f, 0.0f), Vector(30.0f, 0.0f),
         [](const SceneryProgram& p) {
             Vector first, last;
             auto* glued = static_cast<NavGotoBezierGlued*>(p.command);
             glued->path.getKnot(0, &first, nullptr);
             glued->path.getKnot(2, &last, nullptr);
             EXPECT_EQ(first, Vector(0.0f, 0.0f));
             EXPECT_EQ(last, Vector(200.0f, 0.0f));
         }},
        {"glued first and last knots keep their place in the scenery",
         [bezier](Navigator* n) {
             NavGotoBezierGlued* c = NavRig::create<NavGotoBezierGlued>(bezier);
             // The flags must be in place on both peers before the first frame, since the begin is
             // where the knots are shifted.
             c->bGlueFirstPoint = true;
             c->bGlueLastPoint = true;
             NavigatorAppendCommandRPC::send(n, c);
             return c;
         },
         Vector(30.0f, 0.0f), Vector(30.0f, 0.0f),
         [](const SceneryProgram& p) {
             // The camera's 30 units come off the first and last knots: 0 becomes -30 and 200
             // becomes 170, while the middle one stays at 100. The camera is at 30 in both frames,
             // so a shift repeated on the second tick would show as -60 and 140.
             Vector first, middle, last;
             auto* glued = static_cast<NavGotoBezierGlued*>(p.command);
             glued->path.getKnot(0, &first, nullptr);
             glued->path.getKnot(1, &middle, nullptr);
             glued->path.getKnot(2, &last, nullptr);
             EXPECT_EQ(first, Vector(-30.0f, 0.0f));
             EXPECT_EQ(middle, Vector(100.0f, 0.0f));
             EXPECT_EQ(last, Vector(170.0f, 0.0f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavRig rig;
        // Comes before the build because lookAt() also makes the scenery level on each peer. A
        // client refuses a scenery command that is constructed without one, and the camera's (0,
        // 0) is the place the program is built against.
        rig.lookAt(Vector());
        SceneryProgram program;
        rig.onBoth([&] {
            Navigator* n = NavRig::create<Navigator>([](Navigator*) {});
            NavCommand* command = c.build(n);
            if (onServerNow()) program = {n, command};
        });
        rig.watch(program.navigator);
        // The camera is moved on both peers before the tick, as each side's commands read the
        // camera of their own level.
        rig.lookAt(c.before);
        rig.frame(0.125);
        rig.lookAt(c.after);
        rig.frame(0.125);
        // The checks look at the server's objects only; the comparisons after it extend the result
        // for position and heading to the client.
        c.check(program);
        Navigator* twin = rig.twin(program.navigator);
        EXPECT_EQ(twin->position, program.navigator->position);
        EXPECT_EQ(twin->heading, program.navigator->heading);
    }
}

TEST(NavGotoBezierCustom, EndPointDrawnFromTheBox) {
    // Zoom 3 on the logical 800 x 480 screen: the field spans 1,200 units
    // either side across and 720 up and down.
    struct Case {
        const char* name;
        float x1, y1, x2, y2;
        // The command and the previous one share the formation.
        bool bOwnFormation;
        bool bAbsolute;
        // The end point lies in [left, right) x [bottom, top).
        float left, right, bottom, top;
        Vector firstKnot;
    };
    // Relative bounds are multiplied by the half field: x from -0.8 * 1200 = -960 to 960, y from
    // -0.5 * 720 = -360 to 0.8 * 720 = 576. A size of exactly 10 still counts as relative and
    // gives 12000 and 7200; beyond 10 the bounds are taken as they are. y1 is the top and y2 the
    // bottom.
    const Case cases[] = {
        {"relative bounds", -0.8f, 0.8f, 0.8f, -0.5f, false, false, -960.0f, 960.0f, -360.0f, 576.0f, Vector()},
        {"bounds of 10 are still relative", -10.0f, 10.0f, 10.0f, -10.0f, false, false, -12000.0f, 12000.0f,
         -7200.0f, 7200.0f, Vector()},
        {"a bound of 10.5 makes them world coordinates", -10.5f, 100.0f, 200.0f, -50.0f, false, true, -10.5f, 200.0f,
         -50.0f, 100.0f, Vector()},
        {"started in its own formation's frame", 100.0f, 100.0f, 200.0f, 50.0f, true, true, 100.0f, 200.0f, 50.0f,
         100.0f, Vector(50.0f, 60.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavRig rig;
        Navigator* navigator = nullptr;
        NavGotoBezierCustom* custom = nullptr;
        rig.onBoth([&] {
            // Set on both peers, because the zoom goes into the scale of relative bounds: 400 * 3
            // = 1200 and 240 * 3 = 720. With different zooms the same draws would give different
            // end points.
            GameController::getCurrent()->getView().setZoomNow(3.0f);
            // Made in every case, even where the move is not attached to it, since the previous
            // command stands in its frame. The first knot becomes (50, 60) only if the move shares
            // that formation; otherwise it stays at (0, 0).
            Enemy* formation = createInOrder(new Enemy(), nullptr, [](Enemy* e) { EnemyConstructRPC::send(e); });
            Navigator* n = NavRig::create<Navigator>([](Navigator*) {});
            // The previous command stands at (50, 60) in the formation's frame.
            NavigatorJumpToRPC::send(n, Vector(50.0f, 60.0f), 0.0f, formation);
            auto* move = NavRig::create<NavGotoBezierCustom>([&](NavGotoBezierCustom* m) {
                NavGotoBezierCustomConstructRPC::send(m, 0.5f, true, c.x1, c.y1, c.x2, c.y2, 40.0f);
            });
            // Attached before the move is queued, so that the begin can compare its formation with
            // that of the previous command.
            if (c.bOwnFormation) NavSetAttachedFormationRPC::send(move, formation);
            NavigatorAppendCommandRPC::send(n, move);
            if (onServerNow()) {
                navigator = n;
                custom = move;
            }
        });
        rig.watch(navigator);
        // The two draws the begin makes, x first, from the shared generator.
        NetRandom draws = rig.pair.server->netRandom;
        // The check on drawing is shared by all generators. It is replaced only while the test
        // draws outside the game's own calls, and put back before the frame so that the begin runs
        // under the usual one.
        bool (*const checkDraw)() = NetRandom::drawAllowed;
        NetRandom::drawAllowed = NetRandom::allowAlways;
        const float scaleX = c.bAbsolute ? 1.0f : 1200.0f, scaleY = c.bAbsolute ? 1.0f : 720.0f;
        // Drawing from a copy leaves the server's generator where it was, so the begin gets the
        // same two numbers. The order matters: with y drawn first the values would be swapped.
        // Each draw covers the width or height of the box and is added to its lower bound, then
        // scaled.
        const float expectedX = (c.x1 + draws.getF(c.x2 - c.x1)) * scaleX;
        const float expectedY = (c.y2 + draws.getF(c.y1 - c.y2)) * scaleY;
        NetRandom::drawAllowed = checkDraw;
        // The first frame begins the command, which settles bAbsolute and draws the end point;
        // before it the path has no drawn point to compare.
        rig.frame(0.125);
        EXPECT_EQ(custom->bAbsolute, c.bAbsolute);
        Vector first, end;
        custom->path.getKnot(0, &first, nullptr);
        // Knot 0 is the start and knot 1 the drawn end of the path.
        custom->path.getKnot(1, &end, nullptr);
        EXPECT_EQ(first, c.firstKnot);
        EXPECT_EQ(end, Vector(expectedX, expectedY));
        // The lower bounds can be reached and the upper ones cannot, as a draw may be zero but
        // stays below its range.
        EXPECT_GE(end.x, c.left);
        EXPECT_LT(end.x, c.right);
        EXPECT_GE(end.y, c.bottom);
        EXPECT_LT(end.y, c.top);
        // Every peer drew the same point.
        Vector twinEnd;
        rig.twin(custom)->path.getKnot(1, &twinEnd, nullptr);
        EXPECT_EQ(twinEnd, end);
        EXPECT_EQ(rig.twin(navigator)->position, navigator->position);
    }
}
