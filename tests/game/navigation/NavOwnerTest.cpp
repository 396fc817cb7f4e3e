// Commands that act on the navigator's owner or follow an attached
// formation, on a server and a client.
#include <gtest/gtest.h>

#include <functional>

#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyProbes.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/navigation/NavAttack.h"
#include "game/navigation/NavAttackRPCs.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavFollowPathRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavPathPositionRPCs.h"
#include "game/navigation/NavRig.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/NavVelocity.h"
#include "game/navigation/NavVelocityRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "support/RolePair.h"

namespace {

// A navigator driving a fresh enemy, jumped to the point.
Navigator* drivenObject(Vector at) {
    // Called inside NavRig::onBoth, so owner and navigator get a twin on the client. The jump
    // names no formation, which leaves the point in world coordinates, and it gives the navigator
    // a previous command to start from.
    Enemy* owner = createInOrder(new Enemy(), nullptr, [](Enemy* e) { EnemyConstructRPC::send(e); });
    Navigator* n = NavRig::create<Navigator>([](Navigator*) {});
    NavigatorSetOwnerRPC::send(n, owner);
    NavigatorJumpToRPC::send(n, at, 0.0f, nullptr);
    return n;
}

// Borrowed pointer; it may be read after a removal was requested, because the request only sets a
// flag that the tests look at.
Enemy* ownerOf(Navigator* n) { return n->pOwner.get(); }

}  // namespace

TEST(NavVelocity, RemovalOutsideTheField) {
    // The field is (-400, 240) to (400, -240); frames of 0.125 s.
    struct Case {
        const char* name;
        Vector start;
        Vector velocity;
        bool bVisible;
        bool bRemoved;
    };
    // One frame moves an object by 16 * 0.125 = 2 units, so 500 becomes 502 or 498 and stays
    // beyond the edge at 400 either way. What decides is the side it is on and the direction it
    // goes, not a crossing of the edge. Standing still counts as not coming back.
    const Case cases[] = {
        {"right of the field, moving away", Vector(500.0f, 0.0f), Vector(16.0f, 0.0f), false, true},
        {"right of the field, coming back", Vector(500.0f, 0.0f), Vector(-16.0f, 0.0f), false, false},
        {"below the field, coming back", Vector(0.0f, -300.0f), Vector(0.0f, 16.0f), false, false},
        {"left of the field, standing still", Vector(-500.0f, 0.0f), Vector(), false, true},
        {"above the field, standing still", Vector(0.0f, 300.0f), Vector(), false, true},
        {"outside but still visible", Vector(500.0f, 0.0f), Vector(16.0f, 0.0f), true, false},
        {"inside the field", Vector(0.0f, 0.0f), Vector(16.0f, 0.0f), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavRig rig;
        Navigator* navigator = nullptr;
        rig.onBoth([&] {
            GameController* controller = GameController::getCurrent();
            // The order is left, top, right, bottom with y pointing up, so the top is the larger
            // y. It is set on both peers, as each has its own controller.
            const float field[4] = {-400.0f, 240.0f, 400.0f, -240.0f};
            controller->getView().setVisibleRect(field);
            Navigator* n = drivenObject(c.start);
            // Visibility as the last culling left it.
            ownerOf(n)->bHidden = true;
            ownerOf(n)->bVisible = c.bVisible;
            NavVelocity* drift = NavRig::create<NavVelocity>(
                [&](NavVelocity* v) { NavVelocityConstructRPC::send(v, c.velocity, true); });
            NavigatorAppendCommandRPC::send(n, drift);
            if (onServerNow()) navigator = n;
        });
        // Only watched objects are ticked by frame(), here the navigator and its twin but not the
        // owner.
        rig.watch(navigator);
        rig.frame(0.125);
        // The removal has to be requested within the first frame, the one in which the command
        // begins.
        EXPECT_EQ(ownerOf(navigator)->bDestroyRequested, c.bRemoved);
        // Only the server decides.
        EXPECT_FALSE(ownerOf(rig.twin(navigator))->bDestroyRequested);
    }
}

TEST(NavKill, ClientWaitsForTheServer) {
    NavRig rig;
    Navigator* navigator = nullptr;
    rig.onBoth([&] {
        // Starts away from (0, 0), so that the later check for the origin shows that the command
        // moved the navigator and did not just find it there.
        Navigator* n = drivenObject(Vector(10.0f, 20.0f));
        NavigatorAppendCommandRPC::send(n, NavRig::create<NavKill>([](NavKill*) {}));
        if (onServerNow()) navigator = n;
    });
    rig.watch(navigator);
    // One frame is enough for the request; the other two show that the command neither finishes
    // nor lets the client act by itself.
    for (int i = 0; i < 3; ++i) rig.frame(0.125);
    EXPECT_TRUE(ownerOf(navigator)->bDestroyRequested);
    EXPECT_FALSE(ownerOf(rig.twin(navigator))->bDestroyRequested);
    // Its target is the origin of its frame and it never finishes.
    EXPECT_EQ(navigator->position, Vector());
    EXPECT_FALSE(navigator->currentCommand->bFinished);
    EXPECT_EQ(rig.twin(navigator)->position, Vector());
}

TEST(NavAttack, OrderedOnceByTheServerWhereThePreviousLeftOff) {
    NavRig rig;
    Navigator* navigator = nullptr;
    rig.onBoth([&] {
        // drivenObject() makes a plain Enemy, so the program is built by hand here with a
        // ProbeEnemy, which records the position of each attack it is ordered to make.
        ProbeEnemy* owner = createInOrder(new ProbeEnemy(), nullptr, [](ProbeEnemy* e) { EnemyConstructRPC::send(e); });
        Navigator* n = NavRig::create<Navigator>([](Navigator*) {});
        NavigatorSetOwnerRPC::send(n, owner);
        NavigatorJumpToRPC::send(n, Vector(30.0f, 40.0f), 0.0f, nullptr);
        NavigatorAppendCommandRPC::send(
            n, NavRig::create<NavAttack>([](NavAttack* a) { NavAttackConstructRPC::send(a, 2); }));
        if (onServerNow()) navigator = n;
    });
    rig.watch(navigator);
    // Four frames with one command: if the order were repeated on each tick, the list would grow
    // past one entry.
    for (int i = 0; i < 4; ++i) rig.frame(0.125);
    // The client's owner must hold the order too, once, though the server gives it. A second order
    // from the client's own tick would make its list longer.
    for (Navigator* n : {navigator, rig.twin(navigator)}) {
        auto* owner = static_cast<ProbeEnemy*>(n->pOwner.get());
        // An assertion that stops the test, because reading entry 0 of an empty list below would
        // be out of range.
        ASSERT_EQ(owner->attackPositions.size(), 1u);
        EXPECT_EQ(owner->attackPositions[0], Vector(30.0f, 40.0f));
        // Without a duration it holds the queue.
        EXPECT_EQ(n->position, Vector(30.0f, 40.0f));
        EXPECT_FALSE(n->currentCommand->bFinished);
    }
}

TEST(NavCommand, FormationAndPathsThatGo) {
    // Frames of 0.125 s: two frames, the object goes on the server's order,
    // two more frames.
    struct Case {
        const char* name;
        // Builds the program; returns the object that goes.
        std::function<OqaBase*(Navigator*)> build;
        Vector position;
        float heading;
        // The command is done and became the previous one.
        bool bDone;
    };
    // A straight path of 1000 units along x, so the expected positions can be read as fractions:
    // half of it is 500, a quarter is 250. It is called inside the builders and so makes a path on
    // both peers.
    auto path = [] {
        HelperBezierPath* p = NavRig::create<HelperBezierPath>(
            [](HelperBezierPath* h) { HelperBezierPathConstructRPC::send(h, 1, 0.0f, 0.0f); });
        HelperBezierPathAddKnotRPC::send(p, Vector(0.0f, 0.0f), Vector());
        HelperBezierPathAddKnotRPC::send(p, Vector(1000.0f, 0.0f), Vector());
        return p;
    };
    const Case cases[] = {
        {"a formation that dies: the captured transform and facing stay",
         [](Navigator* n) {
             // The slot's offset (10, 0) on the formation's (100, 50) gives (110, 50). The half
             // radian appears in the heading alone and does not turn the offset, which would
             // otherwise lead to another point.
             Enemy* formation = createInOrder(new Enemy(), nullptr, [](Enemy* e) { EnemyConstructRPC::send(e); });
             // Position and facing are plain writes to the object, not calls that travel to the
             // client; they reach both peers because the builder itself runs on both.
             formation->position = Vector(100.0f, 50.0f);
             formation->updateVisuals();
             // Its own navigator faces half a radian round.
             formation->navigator->facing = 0.5f;
             NavStatic* slot = NavRig::create<NavStatic>(
                 [](NavStatic* s) { NavStaticConstructRPC::send(s, Vector(10.0f, 0.0f), 0.0f); });
             NavSetAttachedFormationRPC::send(slot, formation);
             NavigatorAppendCommandRPC::send(n, slot);
             return formation;
         },
         Vector(110.0f, 50.0f), 0.5f, false},
        {"a path position whose path goes: the last target stays",
         [path](Navigator* n) {
             // The position at 0.5 of the path is (500, 0). It does not depend on time, so the
             // command stays current and unfinished both before and after the path goes.
             HelperBezierPath* p = path();
             NavigatorAppendCommandRPC::send(n, NavRig::create<NavPathPosition>([&](NavPathPosition* c) {
                                                 NavPathPositionConstructRPC::send(c, p, 0.5f);
                                             }));
             return p;
         },
         Vector(500.0f, 0.0f), 0.0f, false},
        {"a path run whose path goes: the last target stays and the run ends",
         [path](Navigator* n) {
             // Two frames of 0.125 s bring the run to a quarter of the path, 250 of 1000 units,
             // before the path goes. The next frame finds no path, keeps that point and ends the
             // command, which then moves to previousCommand.
             HelperBezierPath* p = path();
             NavigatorAppendCommandRPC::send(n, NavRig::create<NavFollowPath>([&](NavFollowPath* c) {
                                                 NavFollowPathConstructRPC::send(c, p, 0.0f, 1.0f, 1, 1.0f, true);
                                             }));
             return p;
         },
         Vector(250.0f, 0.0f), 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavRig rig;
        Navigator* navigator = nullptr;
        OqaBase* goner = nullptr;
        rig.onBoth([&] {
            Navigator* n = NavRig::create<Navigator>([](Navigator*) {});
            OqaBase* g = c.build(n);
            // Only the server's objects are kept: the deletion is ordered there, and the client's
            // navigator is found as a twin.
            if (onServerNow()) {
                navigator = n;
                goner = g;
            }
        });
        // The formation or path is not watched. Ticking the formation would let its own navigator
        // move it away from (100, 50).
        rig.watch(navigator);
        rig.frame(0.125);
        rig.frame(0.125);
        // Taken before the deletion, because a command that ends is no longer currentCommand at
        // the last check. It is still alive then, held as the previous command.
        NavCommand* command = navigator->currentCommand.get();
        // onServer() also hands the packet over, so the object is gone on both peers before the
        // third frame and neither ticks once more with it.
        rig.onServer([&] { goner->requestDelete(); });
        rig.frame(0.125);
        rig.frame(0.125);
        for (Navigator* n : {navigator, rig.twin(navigator)}) {
            EXPECT_EQ(n->position, c.position);
            EXPECT_EQ(n->heading, c.heading);
            // This navigator was never made to jump and has a single command, so previousCommand
            // is null until that command is done.
            EXPECT_EQ(n->previousCommand.get() != nullptr, c.bDone);
        }
        EXPECT_EQ(command->bFinished, c.bDone);
    }
}

TEST(NavGlueToGrid, OwnerRemovedTheServerTickAfterItsGridDies) {
    NavRig rig;
    Navigator* navigator = nullptr;
    HelperGrid* grid = nullptr;
    rig.onBoth([&] {
        // The grid is constructed through the call of its base class Enemy; its size has to be set
        // before the rebuild, which lays out the knots from it.
        HelperGrid* g = createInOrder(new HelperGrid(), nullptr, [](HelperGrid* h) { EnemyConstructRPC::send(h); });
        // A 3 x 2 lattice of 200 x 100 centred on (0, 0), the knots
        // clamped into it.
        HelperGridSetGridSizeRPC::send(g, 3, 2, 200.0f, 100.0f);
        HelperGridRebuildRPC::send(g);
        Navigator* n = drivenObject(Vector());
        // Column 7 does not exist in a lattice three wide and is clamped to 2, while row 1 is
        // valid. The command therefore holds knot (2, 1), the one looked up below.
        NavigatorAppendCommandRPC::send(n, NavRig::create<NavGlueToGrid>([&](NavGlueToGrid* c) {
                                            NavGlueToGridConstructRPC::send(c, g, 7, 1, false);
                                        }));
        if (onServerNow()) {
            navigator = n;
            grid = g;
        }
    });
    // The grid follows its own (idle) navigator to the origin first.
    rig.watch(grid);
    // Watched after the grid, and frame() ticks in that order, so the navigator reads the knot
    // from where the grid stands in this same frame.
    rig.watch(navigator);
    rig.frame(0.125);
    const Vector knot = grid->getKnotPosition(2, 1, nullptr, false);
    // Three columns over 200 units lie at x -100, 0 and 100, two rows over 100 units at y 50 and
    // -50. Column 2, row 1 is thus (100, -50).
    EXPECT_EQ(knot, Vector(100.0f, -50.0f, 0.0f));
    EXPECT_EQ(navigator->position, knot);
    EXPECT_EQ(rig.twin(navigator)->position, knot);
    rig.onServer([&] { grid->requestDelete(); });
    // The grid's deletion alone asks nothing of the owner; the command has to tick once without
    // its grid first.
    EXPECT_FALSE(ownerOf(navigator)->bDestroyRequested);
    rig.frame(0.125);
    EXPECT_TRUE(ownerOf(navigator)->bDestroyRequested);
    // The client keeps the last target until the server's deletion arrives.
    Navigator* twin = rig.twin(navigator);
    EXPECT_FALSE(ownerOf(twin)->bDestroyRequested);
    EXPECT_EQ(twin->position, knot);
}
