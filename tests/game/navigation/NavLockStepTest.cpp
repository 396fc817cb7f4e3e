// One program of every kind, built in a call that runs on both peers and
// ticked with the same frame times: the client computes exactly what the
// server does, and a client joining midway holds the same queue.
#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/EnemyRPCs.h"
#include "game/navigation/NavAttack.h"
#include "game/navigation/NavAttackRPCs.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavDelayRPCs.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavFollowPathRPCs.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGlueToSceneryRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToScenery.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavGotoBezierFromHere.h"
#include "game/navigation/NavGotoBezierFromHereRPCs.h"
#include "game/navigation/NavGotoBezierGlued.h"
#include "game/navigation/NavGotoBezierOffset.h"
#include "game/navigation/NavGotoBezierOffsetRPCs.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavGotoBezierScenery.h"
#include "game/navigation/NavGotoBezierWobble.h"
#include "game/navigation/NavGotoBezierWobbleRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavLissajous.h"
#include "game/navigation/NavLissajousRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavPathPositionRPCs.h"
#include "game/navigation/NavRig.h"
#include "game/navigation/NavSpin.h"
#include "game/navigation/NavSpinRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticJIT.h"
#include "game/navigation/NavStaticJITRPCs.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/NavVelocity.h"
#include "game/navigation/NavVelocityRPCs.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"

namespace {

// Creates a command, gives it optional timing and queues it. A negative duration or a blend of 0
// sends no record at all, so the command keeps its own setting; a duration of 0 would still be
// sent. Both records go out before the append.
template <class T, class Construct>
T* appendTimed(Navigator* n, Construct construct, double duration = -1.0, int32_t blend = 0, float rate = 0.0f) {
    T* command = NavRig::create<T>(construct);
    if (duration >= 0.0) NavSetDurationRPC::send(command, duration);
    if (blend != 0) NavSetInfluenceRPC::send(command, blend, rate);
    NavigatorAppendCommandRPC::send(n, command);
    return command;
}

// Gives any Bezier kind the same three curved knots and easing 6. The caller sends the move's
// construct record first, and anything that depends on the complete knot list, such as closing the
// loop, afterwards.
template <class T>
void curve(T* move) {
    NavMoveSetCurveEasingRPC::send(move, 6);
    NavGotoBezierAddKnotRPC::send(move, Vector(-200.0f, 100.0f), Vector(80.0f, 40.0f));
    NavGotoBezierAddKnotRPC::send(move, Vector(0.0f, -50.0f), Vector(60.0f, -90.0f));
    NavGotoBezierAddKnotRPC::send(move, Vector(250.0f, 120.0f), Vector(0.0f, 100.0f));
}

// Every kind, one after the other; the scenery levels exist (NavRig::lookAt).
Navigator* everyKind() {
    Navigator* n = NavRig::create<Navigator>([](Navigator*) {});
    HelperBezierPath* shared = NavRig::create<HelperBezierPath>(
        [](HelperBezierPath* h) { HelperBezierPathConstructRPC::send(h, 0, 0.0f, 0.3f); });
    // The shared path gets its knots before the commands that follow it are built.
    HelperBezierPathAddKnotRPC::send(shared, Vector(-300.0f, -100.0f), Vector(100.0f, 0.0f));
    HelperBezierPathAddKnotRPC::send(shared, Vector(300.0f, 100.0f), Vector(100.0f, 50.0f));
    // The orientation is set to a value that the late joiner is later checked for.
    NavigatorSetOrientationRPC::send(n, 1);
    NavigatorJumpToRPC::send(n, Vector(-300.0f, 100.0f), 0.3f, nullptr);
    appendTimed<NavGotoPoint>(
        n, [](NavGotoPoint* c) { NavGotoPointConstructRPC::send(c, 200.0f, false, Vector(0.0f, 0.0f)); }, -1.0, 6,
        2.0f);
    appendTimed<NavGotoBezier>(
        n,
        [](NavGotoBezier* c) {
            NavMoveConstructRPC::send(c, 300.0f, false);
            NavGotoBezierSetCurveRangeRPC::send(c, 0.1f, 0.9f);
            curve(c);
        },
        -1.0, 1, 3.0f);
    appendTimed<NavGotoBezierWobble>(n, [](NavGotoBezierWobble* c) {
        NavGotoBezierWobbleConstructRPC::send(c, 0.5f, true, 20.0f, 6.0, 0.25f, 0.5f);
        curve(c);
    });
    appendTimed<NavGotoBezierFromHere>(
        n,
        [](NavGotoBezierFromHere* c) {
            NavGotoBezierFromHereConstructRPC::send(c, 0.8f, true, 50.0f);
            // This kind moves its first knot to wherever the previous command left off. An extra
            // knot at the origin is put in front to take that role, so the three from curve() stay
            // where they are.
            NavGotoBezierAddKnotRPC::send(c, Vector(), Vector());
            curve(c);
        },
        -1.0, 2, 4.0f);
    appendTimed<NavGotoBezierOffset>(n, [](NavGotoBezierOffset* c) {
        NavMoveConstructRPC::send(c, 1.0f, true);
        NavGotoBezierSetStyleRPC::send(c, 2);
        NavGotoBezierOffsetSetOffCenterRPC::send(c, -0.5f, 0.5f, 1);
        NavGotoBezierOffsetSetSqueezeRPC::send(c, 1.0f, 0.25f, 4);
        curve(c);
        // The loop is closed once all knots are in, and the range then runs to 1.5: one full lap
        // and half of another, which takes the move past the seam.
        NavGotoBezierCloseLoopRPC::send(c);
        NavGotoBezierSetCurveRangeRPC::send(c, 0.0f, 1.5f);
    });
    // A spin has no end of its own, so it gets a duration of half a second. The other kinds
    // without an end are given one too, or the queue would stop at them and never reach the kill.
    appendTimed<NavSpin>(
        n, [](NavSpin* c) { NavSpinConstructRPC::send(c, 2.0f); }, 0.5);
    // No duration is passed, because the decay of 2 ends the figure by itself after 1 / 2 s.
    appendTimed<NavLissajous>(n, [](NavLissajous* c) { NavLissajousConstructRPC::send(c, 30.0f, 1.0f, 2.0f, 0.1f); });
    appendTimed<NavFollowPath>(
        n, [&](NavFollowPath* c) { NavFollowPathConstructRPC::send(c, shared, 0.0f, 1.0f, 6, 1.0f, true); }, -1.0, 1,
        4.0f);
    appendTimed<NavPathPosition>(
        n, [&](NavPathPosition* c) { NavPathPositionConstructRPC::send(c, shared, 0.3f); }, 0.3, 1, 5.0f);
    appendTimed<NavVelocity>(
        n, [](NavVelocity* c) { NavVelocityConstructRPC::send(c, Vector(50.0f, -20.0f), false); }, 0.4);
    appendTimed<NavDelay>(n, [](NavDelay* c) { NavDelayConstructRPC::send(c, 0.3); });
    appendTimed<NavAttack>(
        n, [](NavAttack* c) { NavAttackConstructRPC::send(c, 1); }, 0.1);
    // The grid is created, sized and rebuilt before the command that names it and one of its cells
    // is constructed.
    HelperGrid* grid = createInOrder(new HelperGrid(), nullptr, [](HelperGrid* h) { EnemyConstructRPC::send(h); });
    HelperGridSetGridSizeRPC::send(grid, 4, 3, 120.0f, 60.0f);
    HelperGridRebuildRPC::send(grid);
    appendTimed<NavGlueToGrid>(
        n, [&](NavGlueToGrid* c) { NavGlueToGridConstructRPC::send(c, grid, 1, 2, false); }, 0.3, 1, 4.0f);
    appendTimed<NavGlueToScenery>(
        n, [](NavGlueToScenery* c) { NavGlueToSceneryConstructRPC::send(c, 0.5f); }, 0.3);
    appendTimed<NavStaticJIT>(
        n, [](NavStaticJIT* c) { NavStaticJITConstructRPC::send(c, Vector(40.0f, -30.0f), 0.25f); }, 0.3, 6, 3.0f);
    appendTimed<NavGotoBezierScenery>(n, [](NavGotoBezierScenery* c) {
        NavMoveConstructRPC::send(c, 1.0f, true);
        // This field is written directly and not through a record. Both peers get it because the
        // whole function runs on each of them.
        c->pathOrigin = Vector(-20.0f, 15.0f);
        curve(c);
    });
    appendTimed<NavGotoBezierGlued>(n, [](NavGotoBezierGlued* c) {
        NavMoveConstructRPC::send(c, 400.0f, false);
        c->bGlueLastPoint = true;
        curve(c);
    });
    appendTimed<NavGotoBezierCustom>(
        n,
        [](NavGotoBezierCustom* c) {
            // The only Bezier kind here that is given no knots; its construct record is all it
            // receives.
            NavGotoBezierCustomConstructRPC::send(c, 1.5f, true, -0.5f, 0.5f, 0.5f, -0.5f, 60.0f);
        },
        -1.0, 1, 2.0f);
    appendTimed<NavStatic>(
        n, [](NavStatic* c) { NavStaticConstructRPC::send(c, Vector(), 1.0f); }, 0.2, 4, 2.0f);
    // The kill comes last, since the lock-step run takes its becoming current as the sign that
    // every other kind has had its turn.
    appendTimed<NavKill>(n, [](NavKill*) {});
    return n;
}

// UIDs of the queue, then the current and the previous command.
std::vector<int32_t> programOf(const Navigator* n) {
    // The queue is listed from front to back, so two equal lists mean the same commands in the
    // same order. A missing current or previous command is entered as 0, which keeps the last two
    // places fixed.
    std::vector<int32_t> uids;
    for (const BasicLink* c = n->firstChild; c; c = c->next) uids.push_back(static_cast<const OqaBase*>(c)->objectUID);
    uids.push_back(n->currentCommand ? n->currentCommand->objectUID : 0);
    uids.push_back(n->previousCommand ? n->previousCommand->objectUID : 0);
    return uids;
}

}  // namespace

TEST(Navigator, ServerAndClientInLockStep) {
    NavRig rig;
    // The view is set before the build, so that the scenery exists when the commands glued to it
    // are constructed.
    rig.lookAt(Vector());
    Navigator* navigator = nullptr;
    rig.onBoth([&] {
        Navigator* n = everyKind();
        if (NetRole::getCurrent()->isServer()) navigator = n;
    });
    rig.watch(navigator);
    // Checked before the first frame as well as at the end, to tell a faulty build from a
    // divergence while running.
    EXPECT_TRUE(RolePair::sameObjectMaps(*rig.pair.server, *rig.pair.client));
    Navigator* twin = rig.twin(navigator);
    // Uneven frames, the same on both sides, until the kill is running.
    const double frames[] = {0.02, 0.017, 0.033, 0.016, 0.05};
    int kinds = 0;
    NavCommand* last = nullptr;
    // The limit of 2,000 frames keeps a stuck command from hanging the run. The five frame times
    // add up to 0.136 s, so the limit is 54.4 s of game time.
    for (int i = 0; i < 2000 && !(navigator->currentCommand && navigator->currentCommand->getRuntimeClass() ==
                                                                       &NavKill::classRecord);
         ++i) {
        // The scenery scrolls up at 60 units per second on both peers.
        rig.lookAt(Vector(0.0f, static_cast<float>(rig.time * 60.0)));
        rig.frame(frames[i % 5]);
        // The comparisons are exact and stop the run at the first difference, so the frame
        // reported is the one where the peers parted and not a later consequence.
        ASSERT_EQ(twin->position, navigator->position) << "frame " << i;
        ASSERT_EQ(twin->heading, navigator->heading) << "frame " << i;
        ASSERT_EQ(twin->facing, navigator->facing) << "frame " << i;
        ASSERT_EQ(twin->position.z, 0.0f);
        // Counts changes of the current command as seen at the end of a frame. A command that
        // started and finished within one frame would be missed, and the total would fall short.
        if (navigator->currentCommand.get() != last) {
            last = navigator->currentCommand.get();
            ++kinds;
        }
    }
    // One for each command that everyKind() queues. The kill is counted as well: it becomes
    // current during the last frame, and the loop ends only at its next test.
    EXPECT_EQ(kinds, 20);
    EXPECT_TRUE(RolePair::sameObjectMaps(*rig.pair.server, *rig.pair.client));
    EXPECT_TRUE(GameRig::sameTrees(*rig.pair.server, *rig.pair.client, false));
}

TEST(Navigator, LateJoinerHoldsTheSameProgram) {
    NavRig rig;
    rig.lookAt(Vector());
    rig.lookAt(Vector());
    Navigator* navigator = nullptr;
    rig.onBoth([&] {
        Navigator* n = everyKind();
        if (NetRole::getCurrent()->isServer()) navigator = n;
    });
    rig.watch(navigator);
    // Into the third command, with a previous one and a queue behind it.
    for (int i = 0; i < 150; ++i) rig.frame(0.02);
    // These two make sure that the moment of joining is a telling one. With no previous command or
    // an empty queue, the lists could agree without showing that either is passed on.
    ASSERT_TRUE(navigator->previousCommand);
    ASSERT_TRUE(navigator->firstChild);
    // The late client did not run the build, so all it holds must come from what the server sends
    // on joining.
    GameClient* late = rig.joinLate();
    auto* lateNavigator = dynamic_cast<Navigator*>(late->lookupObject(navigator->objectUID));
    // Stops here if the joiner lacks the navigator, or has an object of another class under its
    // UID, as the lines below dereference it.
    ASSERT_NE(lateNavigator, nullptr);
    EXPECT_EQ(programOf(lateNavigator), programOf(navigator));
    EXPECT_EQ(lateNavigator->loopMode, navigator->loopMode);
    // Compared with the number that the build set, not with the server's field, so that two peers
    // agreeing on a wrong value would still fail.
    EXPECT_EQ(lateNavigator->orientation, 1);
    EXPECT_TRUE(RolePair::sameObjectMaps(*rig.pair.server, *late));
    EXPECT_TRUE(GameRig::sameTrees(*rig.pair.server, *late, false));
}
