// The edge cases of the navigation commands, each run on a server and a
// client that must agree bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavDelayRPCs.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavFollowPathRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierFromHere.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavGotoBezierWobble.h"
#include "game/navigation/NavGotoBezierWobbleRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavLissajous.h"
#include "game/navigation/NavLissajousRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavPathQueue.h"
#include "game/navigation/NavPathQueueRPCs.h"
#include "game/navigation/NavRig.h"
#include "game/navigation/NavSpin.h"
#include "game/navigation/NavSpinRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "support/RolePair.h"

namespace {

// What a case builds: the navigator and the command under test.
struct Program {
    // Both pointers refer to the server's objects. The client's counterparts are looked up from
    // them through the rig, so a check never reads client state by mistake.
    Navigator* navigator = nullptr;
    NavCommand* command = nullptr;
};

// Creates a command with its construct call and then queues it on the navigator. NavRig::create
// returns before the append record is sent, so whatever the construct callback sends goes out
// ahead of the append. Call it inside onBoth so that both peers build the same command.
template <class T, class Construct>
T* append(Navigator* navigator, Construct construct) {
    T* command = NavRig::create<T>(construct);
    NavigatorAppendCommandRPC::send(navigator, command);
    return command;
}

// A Bezier move over straight chords through the knots (style 1), time-based
// at `speed` over the range, with the easing; appended after a jump to the
// origin.
template <class T = NavGotoBezier>
T* appendPathMove(Navigator* n, std::initializer_list<Vector> knots, bool bClosed, float start, float stop,
                  int32_t easing, bool bTimeBased, float speed, Vector jump = Vector()) {
    // The jump goes first, so the move begins from a known place and heading whatever the
    // navigator held before. Only the from-here case passes a jump other than the origin, because
    // there the starting place decides the result.
    NavigatorJumpToRPC::send(n, jump, 0.0f, nullptr);
    // Every T gets the plain move construct record here, also the derived kinds. A kind with
    // settings of its own, such as the wobble, has its own construct record sent by the caller
    // after this function returns.
    T* move = NavRig::create<T>([&](T* c) { NavMoveConstructRPC::send(c, speed, bTimeBased); });
    NavGotoBezierSetStyleRPC::send(move, 1);
    NavGotoBezierSetCurveRangeRPC::send(move, start, stop);
    NavMoveSetCurveEasingRPC::send(move, easing);
    for (const Vector& k : knots) NavGotoBezierAddKnotRPC::send(move, k, Vector());
    // Closing comes after the last knot, when the knot it has to join back to the first is known.
    // For the square this adds the fourth side, from (0, 100) to (0, 0).
    if (bClosed) NavGotoBezierCloseLoopRPC::send(move);
    // The move is queued last, with its style, range, easing and knots already set.
    NavigatorAppendCommandRPC::send(n, move);
    return move;
}

// The path is 1,000 long and starts at the origin, so the expected x is the path fraction times
// 1,000: a fraction of 0.6875 is x = 687.5. Speed is a share of the range per second when
// bTimeBased is true, and units per second when it is false.
NavCommand* straight1000(Navigator* n, float start, float stop, int32_t easing, bool bTimeBased, float speed) {
    return appendPathMove(n, {Vector(0.0f, 0.0f), Vector(1000.0f, 0.0f)}, false, start, stop, easing, bTimeBased,
                          speed);
}

// A closed square of side 100: fraction 0.5 is its far corner.
NavCommand* square100(Navigator* n, float stop, float speed) {
    // The closed perimeter is 400, so fraction 0.5 is 200 along it, past (100, 0) and up to (100,
    // 100). A stop of 2 means two laps, and as speed counts shares of the whole range, 0.5 per
    // second covers both laps in two seconds.
    return appendPathMove(n, {Vector(0.0f, 0.0f), Vector(100.0f, 0.0f), Vector(100.0f, 100.0f), Vector(0.0f, 100.0f)},
                          true, 0.0f, stop, 1, true, speed);
}

// A shared straight path from (0, 0) to (1000, 0), without a moving phase.
HelperBezierPath* sharedPath() {
    // The path is built before the command that uses it, because the command's construct record
    // names it. Both peers create it at the same point of the build, so that the name means the
    // same path on each.
    HelperBezierPath* path = NavRig::create<HelperBezierPath>(
        [](HelperBezierPath* h) { HelperBezierPathConstructRPC::send(h, 1, 0.0f, 0.0f); });
    HelperBezierPathAddKnotRPC::send(path, Vector(0.0f, 0.0f), Vector());
    HelperBezierPathAddKnotRPC::send(path, Vector(1000.0f, 0.0f), Vector());
    return path;
}

// Runs between two fractions of the shared path with easing 1 at 0.25 of the range per second, so
// the whole range takes four seconds in either direction. The path is again 1,000 long, which
// makes x the fraction times 1,000.
NavCommand* followPath(Navigator* n, float from, float to, bool bReverse) {
    HelperBezierPath* path = sharedPath();
    return append<NavFollowPath>(n, [&](NavFollowPath* c) {
        NavFollowPathConstructRPC::send(c, path, from, to, 1, 0.25f, true);
        NavFollowPathSetReverseFacingRPC::send(c, bReverse);
    });
}

// Four enemies under one parent, the second marked for removal and
// the third inactive; the navigator drives the one at `index`, queued on the
// path from 0.1 at 0.2 apart.
NavCommand* queueOnPath(Navigator* n, int index) {
    // The slot is the start plus the spacing times the number of live siblings ahead. Index 0 has
    // none ahead and gets 0.1. Index 3 has only member 0 ahead, as members 1 and 2 do not count,
    // and gets 0.1 + 0.2 = 0.3.
    HelperBezierPath* path = sharedPath();
    OqaBase* parent = NavRig::create<OqaBase>([](OqaBase*) {});
    std::vector<Enemy*> members;
    for (int i = 0; i < 4; ++i)
        members.push_back(createInOrder(new Enemy(), parent, [](Enemy* e) { EnemyConstructRPC::send(e); }));
    // These flags are written straight into the objects and no record carries them. The peers
    // agree only because this function runs on both of them.
    members[1]->bDestroyRequested = true;
    members[2]->bInactive = true;
    // The owner is set before the command is queued, since the queue position depends on which of
    // the siblings the navigator drives.
    NavigatorSetOwnerRPC::send(n, members[index]);
    return append<NavPathQueue>(n, [&](NavPathQueue* c) { NavPathQueueConstructRPC::send(c, path, 0.1f, 0.2f); });
}

// The tolerance allows for rounding in the walk along the path and applies to the server's
// position alone. The client is compared with the server exactly, after the check.
void expectAt(const Program& p, float x, float y) {
    EXPECT_NEAR(p.navigator->position.x, x, 0.01f);
    EXPECT_NEAR(p.navigator->position.y, y, 0.01f);
}

}  // namespace

TEST(NavCommand, PartCases) {
    struct Case {
        const char* name;
        // Builds on both peers; returns the command under test.
        std::function<NavCommand*(Navigator*)> build;
        // Each case lasts dt times frames seconds. The steps are 0 or powers of two, so their sums
        // are exact in binary and a case can stop precisely on a boundary: eight steps of 0.25 are
        // 2 s, seven are 1.75 s.
        double dt;
        int frames;
        // Checked on the server's objects; the client's must equal them.
        std::function<void(const Program&)> check;
    };
    const Case cases[] = {
        {"duration 0: done after one tick, where the previous left off",
         [](Navigator* n) {
             // The position and the heading are both unlike the defaults, so the check can tell a
             // delay that keeps them from one that resets them.
             NavigatorJumpToRPC::send(n, Vector(3.0f, 4.0f), 0.5f, nullptr);
             return append<NavDelay>(n, [](NavDelay* c) { NavDelayConstructRPC::send(c, 0.0); });
         },
         0.125, 1,
         [](const Program& p) {
             EXPECT_TRUE(p.command->bFinished);
             EXPECT_EQ(p.navigator->position, Vector(3.0f, 4.0f));
             EXPECT_FLOAT_EQ(p.navigator->heading, 0.5f);
         }},
        {"negative duration: never done, elapsed stays 0",
         [](Navigator* n) {
             // No duration record is sent, so the command keeps the negative duration it was
             // created with. Forty steps of 0.125 make five seconds, ample time for a wrong end to
             // show.
             return append<NavStatic>(n,
                                      [](NavStatic* c) { NavStaticConstructRPC::send(c, Vector(1.0f, 2.0f), 0.0f); });
         },
         0.125, 40,
         [](const Program& p) {
             EXPECT_FALSE(p.command->bFinished);
             EXPECT_EQ(p.command->elapsed, 0.0);
             EXPECT_EQ(p.navigator->currentCommand.get(), p.command);
         }},
        {"influence rate 0: the previous command's target stays",
         [](Navigator* n) {
             NavigatorJumpToRPC::send(n, Vector(3.0f, 4.0f), 0.0f, nullptr);
             // The influence is set inside the construct callback and so before the append. With a
             // rate of 0 it never rises above 0, and the target (100, 0) adds nothing to the (3,
             // 4) left by the jump, even after four frames.
             NavCommand* c = append<NavStatic>(n, [](NavStatic* s) {
                 NavStaticConstructRPC::send(s, Vector(100.0f, 0.0f), 1.0f);
                 NavSetInfluenceRPC::send(s, 1, 0.0f);
             });
             return c;
         },
         0.125, 4,
         [](const Program& p) {
             EXPECT_EQ(p.command->influence, 0.0f);
             EXPECT_EQ(p.navigator->position, Vector(3.0f, 4.0f));
         }},
        {"point move to its own start: angle 0, done at the first step with time",
         [](Navigator* n) {
             NavigatorJumpToRPC::send(n, Vector(5.0f, 6.0f), 0.0f, nullptr);
             // The distance is 0, so the speed over the length is 100 / 0. Progress has to land on
             // exactly 1 rather than overshoot, and the angle of a zero vector has to come out as
             // 0.
             return append<NavGotoPoint>(
                 n, [](NavGotoPoint* c) { NavGotoPointConstructRPC::send(c, 100.0f, false, Vector(5.0f, 6.0f)); });
         },
         0.125, 1,
         [](const Program& p) {
             auto* move = static_cast<NavGotoPoint*>(p.command);
             EXPECT_TRUE(move->bFinished);
             EXPECT_EQ(move->progress, 1.0f);
             EXPECT_EQ(move->targetAngle, 0.0f);
             EXPECT_EQ(p.navigator->position, Vector(5.0f, 6.0f));
         }},
        {"zero length, a frame of no time: no progress, no NaN",
         [](Navigator* n) {
             NavigatorJumpToRPC::send(n, Vector(5.0f, 6.0f), 0.0f, nullptr);
             return append<NavGotoPoint>(
                 n, [](NavGotoPoint* c) { NavGotoPointConstructRPC::send(c, 100.0f, false, Vector(5.0f, 6.0f)); });
         },
         0.0, 2,
         [](const Program& p) {
             auto* move = static_cast<NavGotoPoint*>(p.command);
             EXPECT_FALSE(move->bFinished);
             // An infinite rate times a step of 0 would be NaN, and NaN compares unequal to
             // everything, so this line also proves that none got in. Two frames show that nothing
             // builds up either.
             EXPECT_EQ(move->progress, 0.0f);
             EXPECT_EQ(p.navigator->position, Vector(5.0f, 6.0f));
         }},
        {"speed 0 over a zero length: never done",
         [](Navigator* n) {
             NavigatorJumpToRPC::send(n, Vector(5.0f, 6.0f), 0.0f, nullptr);
             return append<NavGotoPoint>(
                 n, [](NavGotoPoint* c) { NavGotoPointConstructRPC::send(c, 0.0f, false, Vector(5.0f, 6.0f)); });
         },
         0.125, 8,
         [](const Program& p) {
             auto* move = static_cast<NavGotoPoint*>(p.command);
             EXPECT_FALSE(move->bFinished);
             // Speed over length is 0 / 0 here. The rate must come out as 0 and not NaN, so that
             // the eight steps add no progress and the move stays unfinished.
             EXPECT_EQ(move->progressRate, 0.0f);
         }},
        {"spin at -1 rad/s from 0: 2 pi - 0.5 after 0.5 s",
         [](Navigator* n) {
             NavigatorJumpToRPC::send(n, Vector(), 0.0f, nullptr);
             return append<NavSpin>(n, [](NavSpin* c) { NavSpinConstructRPC::send(c, -1.0f); });
         },
         0.125, 4,
         [](const Program& p) {
             // The raw angle is -1 * 0.5 = -0.5, which is brought back into the range from 0 to 2
             // pi by adding a full turn, giving about 5.783. The heading must carry the same
             // wrapped value as the target.
             EXPECT_FLOAT_EQ(p.command->targetAngle, 2.0f * 3.1415927f - 0.5f);
             EXPECT_FLOAT_EQ(p.navigator->heading, 2.0f * 3.1415927f - 0.5f);
         }},
        {"Lissajous at phase 0.5: back at the centre",
         [](Navigator* n) {
             NavigatorJumpToRPC::send(n, Vector(40.0f, 30.0f), 0.0f, nullptr);
             return append<NavLissajous>(
                 n, [](NavLissajous* c) { NavLissajousConstructRPC::send(c, 8.0f, 0.5f, 0.0f, 0.0f); });
         },
         0.125, 8,
         [](const Program& p) {
             auto* figure = static_cast<NavLissajous*>(p.command);
             // Eight steps of 0.125 at a rate of 0.5 per second give exactly 0.5. The position is
             // compared with a tolerance because sines and cosines of float multiples of pi are
             // not exactly 0.
             EXPECT_EQ(figure->figurePhase, 0.5f);
             EXPECT_NEAR(p.navigator->position.x, 40.0f, 1e-5f);
             EXPECT_NEAR(p.navigator->position.y, 30.0f, 1e-5f);
         }},
        {"Lissajous at phase 0.125: a corner of the figure",
         [](Navigator* n) {
             NavigatorJumpToRPC::send(n, Vector(40.0f, 30.0f), 0.0f, nullptr);
             return append<NavLissajous>(
                 n, [](NavLissajous* c) { NavLissajousConstructRPC::send(c, 8.0f, 0.5f, 0.0f, 0.0f); });
         },
         0.125, 2,
         // p = -0.125: (8 cos(-0.75 pi), 8 sin(-0.5 pi)) = (-5.656854, -8).
         [](const Program& p) {
             EXPECT_NEAR(p.navigator->position.x, 40.0f - 5.656854f, 1e-5f);
             // The phase is 0.25 s * 0.5 = 0.125. The figure is laid around the place the jump
             // left, so y is 30 - 8 = 22.
             EXPECT_NEAR(p.navigator->position.y, 22.0f, 1e-5f);
         }},
        {"Lissajous decay 2: done after 1 / 2 s, shrunk to nothing",
         [](Navigator* n) {
             NavigatorJumpToRPC::send(n, Vector(40.0f, 30.0f), 0.0f, nullptr);
             return append<NavLissajous>(
                 n, [](NavLissajous* c) { NavLissajousConstructRPC::send(c, 8.0f, 0.75f, 2.0f, 0.0f); });
         },
         0.125, 4,
         [](const Program& p) {
             auto* figure = static_cast<NavLissajous*>(p.command);
             // The duration comes from the decay: 1 / 2 = 0.5 s, which the four steps of 0.125
             // reach exactly. At that moment the amplitude is 0, which removes the offset
             // altogether and lets the position be compared without a tolerance.
             EXPECT_EQ(figure->duration, 0.5);
             EXPECT_TRUE(figure->bFinished);
             EXPECT_EQ(figure->figureAmplitude.value, 0.0f);
             EXPECT_EQ(p.navigator->position, Vector(40.0f, 30.0f));
         }},
        {"Lissajous decay 0: constant size, no end",
         [](Navigator* n) {
             return append<NavLissajous>(
                 n, [](NavLissajous* c) { NavLissajousConstructRPC::send(c, 8.0f, 0.75f, 0.0f, 0.0f); });
         },
         0.125, 40,
         [](const Program& p) {
             auto* figure = static_cast<NavLissajous*>(p.command);
             // With a decay of 0 there is no 1 / decay to use, and a negative duration stands for
             // no end. The amplitude must still be its full 1 after five seconds.
             EXPECT_LT(figure->duration, 0.0);
             EXPECT_FALSE(figure->bFinished);
             EXPECT_EQ(figure->figureAmplitude.value, 1.0f);
         }},
        {"range 0.25-0.75 at 0.5 per second: not done at 1.75 s",
         [](Navigator* n) { return straight1000(n, 0.25f, 0.75f, 1, true, 0.5f); }, 0.25, 7,
         [](const Program& p) {
             // Progress is 1.75 * 0.5 = 0.875, and the fraction is 0.25 + 0.875 * (0.75 - 0.25) =
             // 0.6875. The speed is a share of the range, not of the path, so the half-length
             // range still takes two seconds.
             EXPECT_FALSE(p.command->bFinished);
             expectAt(p, 687.5f, 0.0f);
         }},
        {"range 0.25-0.75 at 0.5 per second: done on the step reaching 2 s",
         [](Navigator* n) { return straight1000(n, 0.25f, 0.75f, 1, true, 0.5f); }, 0.25, 8,
         [](const Program& p) {
             EXPECT_TRUE(p.command->bFinished);
             expectAt(p, 750.0f, 0.0f);
         }},
        {"speed 100 over a length of 1,000: rate 0.1, ten seconds",
         [](Navigator* n) { return straight1000(n, 0.0f, 1.0f, 1, false, 100.0f); }, 0.5, 19,
         [](const Program& p) {
             // The rate is the speed over the length, 100 / 1,000. After 19 steps of 0.5 the move
             // has run 9.5 s, hence x = 950, one step short of its end.
             EXPECT_NEAR(static_cast<NavMove*>(p.command)->progressRate, 0.1f, 1e-6f);
             EXPECT_FALSE(p.command->bFinished);
             expectAt(p, 950.0f, 0.0f);
         }},
        {"speed 100 over a length of 1,000: done at ten seconds",
         [](Navigator* n) { return straight1000(n, 0.0f, 1.0f, 1, false, 100.0f); }, 0.5, 20,
         [](const Program& p) {
             // 0.1 has no exact binary form, yet the twentieth step must already count as the end,
             // without needing another frame to get there.
             EXPECT_TRUE(p.command->bFinished);
             expectAt(p, 1000.0f, 0.0f);
         }},
        {"range 1 to 0: backwards, heading still the path's own",
         [](Navigator* n) { return straight1000(n, 1.0f, 0.0f, 1, true, 0.5f); }, 0.25, 4,
         [](const Program& p) {
             // Half of the range is done after 1 s, and from 1 towards 0 that is fraction 0.5. The
             // heading of 0 is the direction in which the knots run, although the navigator moves
             // the other way.
             expectAt(p, 500.0f, 0.0f);
             EXPECT_EQ(p.navigator->heading, 0.0f);
         }},
        {"easing 0: stays at the start of the range",
         [](Navigator* n) { return straight1000(n, 0.25f, 0.75f, 0, true, 0.5f); }, 0.25, 4,
         [](const Program& p) { expectAt(p, 250.0f, 0.0f); }},
        {"easing 7: at the stop halfway", [](Navigator* n) { return straight1000(n, 0.25f, 0.75f, 7, true, 0.5f); },
         0.25, 4, [](const Program& p) { expectAt(p, 750.0f, 0.0f); }},
        {"easing 7: back at the start when done",
         [](Navigator* n) { return straight1000(n, 0.25f, 0.75f, 7, true, 0.5f); }, 0.25, 8,
         [](const Program& p) {
             // Easing 7 goes out and back: progress 0.5 maps to the stop and progress 1 to the
             // start again. Being done therefore depends on progress and not on having arrived at
             // the stop.
             EXPECT_TRUE(p.command->bFinished);
             expectAt(p, 250.0f, 0.0f);
         }},
        {"open path past its end: stays at the end",
         [](Navigator* n) { return straight1000(n, 0.0f, 1.5f, 1, true, 1.0f); }, 0.25, 3,
         [](const Program& p) { expectAt(p, 1000.0f, 0.0f); }},
        {"closed path, stop 2: the far corner at 0.5", [](Navigator* n) { return square100(n, 2.0f, 0.5f); }, 0.25, 2,
         [](const Program& p) { expectAt(p, 100.0f, 100.0f); }},
        {"closed path, stop 2: back at the start after one lap", [](Navigator* n) { return square100(n, 2.0f, 0.5f); },
         0.25, 4,
         [](const Program& p) {
             // After 1 s progress is 0.5 of a range that ends at 2, so the fraction is 1.0, which
             // on a closed path is the first knot again. The move goes on, since the second lap is
             // still ahead.
             EXPECT_FALSE(p.command->bFinished);
             expectAt(p, 0.0f, 0.0f);
         }},
        {"closed path, stop 2: the far corner again in the second lap",
         [](Navigator* n) { return square100(n, 2.0f, 0.5f); }, 0.25, 6,
         [](const Program& p) { expectAt(p, 100.0f, 100.0f); }},
        {"wobble with tilt 0: heading on the path, offset swung across",
         [](Navigator* n) {
             // Easing 0 holds the move at the start of the path, so any distance from (0, 0) is
             // due to the wobble alone.
             auto* w = appendPathMove<NavGotoBezierWobble>(n, {Vector(0.0f, 0.0f), Vector(1000.0f, 0.0f)}, false, 0.0f,
                                                          1.0f, 0, true, 0.5f);
             // This record reaches a command that is already queued. That works because no frame
             // runs until both peers have finished building, so the swing is in place at the first
             // tick.
             NavGotoBezierWobbleConstructRPC::send(w, 0.5f, true, 10.0f, 0.0, 0.0f, 0.0f);
             return w;
         },
         0.25, 1,
         [](const Program& p) {
             // The path heads along +x, so across it is +y, and the swing of 10 appears there in
             // full: (0, 0) becomes (0, 10).
             expectAt(p, 0.0f, 10.0f);
             EXPECT_EQ(p.navigator->heading, 0.0f);
         }},
        {"wobble with tilt 1: heading turned by the swing",
         [](Navigator* n) {
             auto* w = appendPathMove<NavGotoBezierWobble>(n, {Vector(0.0f, 0.0f), Vector(1000.0f, 0.0f)}, false, 0.0f,
                                                          1.0f, 0, true, 0.5f);
             // The same wobble as in the case before but for the last argument, the tilt, which is
             // now 1. The path's heading of 0 then becomes a quarter turn, pi / 2.
             NavGotoBezierWobbleConstructRPC::send(w, 0.5f, true, 10.0f, 0.0, 0.0f, 1.0f);
             return w;
         },
         0.25, 1, [](const Program& p) { EXPECT_FLOAT_EQ(p.navigator->heading, 1.5707964f); }},
        {"from here: the first knot moved to where the previous command left off",
         [](Navigator* n) {
             // The jump goes to (-100, 50), away from the first knot given. Easing 0 keeps the
             // move on its first knot, so the position shows where that knot has been put. A plain
             // Bezier move would be expected at (0, 0).
             return appendPathMove<NavGotoBezierFromHere>(n, {Vector(0.0f, 0.0f), Vector(1000.0f, 0.0f)}, false, 0.0f,
                                                         1.0f, 0, true, 0.5f, Vector(-100.0f, 50.0f));
         },
         0.25, 1, [](const Program& p) { expectAt(p, -100.0f, 50.0f); }},
        {"point move at 100 per second: halfway after 0.5 s",
         [](Navigator* n) {
             NavigatorJumpToRPC::send(n, Vector(), 0.0f, nullptr);
             return append<NavGotoPoint>(
                 n, [](NavGotoPoint* c) { NavGotoPointConstructRPC::send(c, 100.0f, false, Vector(0.0f, 100.0f)); });
         },
         0.25, 2,
         [](const Program& p) {
             // The length is 100 and the speed 100, so the move takes 1 s and is halfway after two
             // steps of 0.25. The heading points straight up the y axis, which is pi / 2.
             EXPECT_EQ(p.navigator->position, Vector(0.0f, 50.0f));
             EXPECT_FLOAT_EQ(p.navigator->heading, 1.5707964f);
         }},
        {"follow a path at 0.25 per second: not done at 3.75 s",
         [](Navigator* n) { return followPath(n, 0.0f, 1.0f, false); }, 0.25, 15,
         [](const Program& p) {
             // 15 steps of 0.25 are 3.75 s, and 3.75 * 0.25 = 0.9375 of the path. One more step
             // reaches exactly 1.
             EXPECT_FALSE(p.command->bFinished);
             expectAt(p, 937.5f, 0.0f);
         }},
        {"follow a path at 0.25 per second: done after four seconds",
         [](Navigator* n) { return followPath(n, 0.0f, 1.0f, false); }, 0.25, 16,
         [](const Program& p) {
             EXPECT_TRUE(p.command->bFinished);
             expectAt(p, 1000.0f, 0.0f);
         }},
        {"follow a path from 1 to 0 facing backwards: facing the way it runs",
         [](Navigator* n) { return followPath(n, 1.0f, 0.0f, true); }, 0.25, 8,
         [](const Program& p) {
             expectAt(p, 500.0f, 0.0f);
             // Half of the way from 1 to 0 is x = 500, and the travel runs along -x. With reverse
             // facing set, the heading is the path's own 0 turned by pi, unlike the backwards
             // Bezier move above, which keeps 0.
             EXPECT_FLOAT_EQ(p.navigator->heading, 3.1415927f);
         }},
        {"path queue: the first live member takes the first slot", [](Navigator* n) { return queueOnPath(n, 0); },
         0.125, 1,
         [](const Program& p) {
             EXPECT_FLOAT_EQ(static_cast<NavPathQueue*>(p.command)->fraction, 0.1f);
             expectAt(p, 100.0f, 0.0f);
         }},
        {"path queue: a dead and an inactive sibling take no slot", [](Navigator* n) { return queueOnPath(n, 3); },
         0.125, 1,
         [](const Program& p) {
             // If the two skipped siblings counted, the fraction would be 0.1 + 3 * 0.2 = 0.7. It
             // is 0.3, one slot behind the first member.
             EXPECT_FLOAT_EQ(static_cast<NavPathQueue*>(p.command)->fraction, 0.3f);
             expectAt(p, 300.0f, 0.0f);
         }},
    };
    // Every case gets a fresh rig, so neither objects nor time carry over from one case to the
    // next, and the trace names the row that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavRig rig;
        Program program;
        rig.onBoth([&] {
            Navigator* n = NavRig::create<Navigator>([](Navigator*) {});
            NavCommand* command = c.build(n);
            // The callback runs once for each peer, and only the server's pass stores its
            // pointers. Without this test the client's pass could overwrite them.
            if (onServerNow()) program = {n, command};
        });
        rig.watch(program.navigator);
        for (int i = 0; i < c.frames; ++i) rig.frame(c.dt);
        c.check(program);
        // The comparison is exact, without a tolerance: both peers run the same arithmetic over
        // the same steps, so even a difference in the last bit means that they have diverged.
        Navigator* twin = rig.twin(program.navigator);
        EXPECT_EQ(twin->position, program.navigator->position);
        EXPECT_EQ(twin->heading, program.navigator->heading);
        EXPECT_EQ(twin->facing, program.navigator->facing);
    }
}

TEST(NavSpin, ServerRealignsClientsEveryHundredthNetworkTick) {
    NavRig rig;
    Navigator* navigator = nullptr;
    rig.onBoth([&] {
        Navigator* n = NavRig::create<Navigator>([](Navigator*) {});
        NavigatorJumpToRPC::send(n, Vector(), 0.0f, nullptr);
        NavigatorAppendCommandRPC::send(
            n, NavRig::create<NavSpin>([](NavSpin* c) { NavSpinConstructRPC::send(c, 1.0f); }));
        if (onServerNow()) navigator = n;
    });
    rig.watch(navigator);
    // One normal frame makes the spin the current command on both peers. Before it there would be
    // no current command to take from the navigator.
    rig.frame(0.125);
    NavCommand* spin = navigator->currentCommand.get();
    NavCommand* twin = rig.twin(spin);
    // The client's frames drifted by a quarter radian.
    twin->targetAngle += 0.25f;
    struct Case {
        int32_t netTickCount;
        bool bNetTick;
        bool bRealigned;
    };
    // The order matters. The first two rows lack one of the two conditions and must leave the
    // drift in place for the next row; the last row meets both conditions and removes it.
    for (const Case& c : {Case{100, false, false}, Case{99, true, false}, Case{100, true, true}}) {
        SCOPED_TRACE(c.netTickCount);
        // The network tick state is set by hand and the navigator ticked directly, because the
        // rows need exact counter values. The server steps first and alone, so that what it sent
        // can be examined before the client moves.
        rig.pair.server->bNetTick = c.bNetTick;
        rig.pair.server->netTickCount = c.netTickCount;
        RolePair::as(rig.pair.server, [&] { navigator->tick(0.0, 0.125); });
        // The flag is cleared again so that it covers this one tick only.
        rig.pair.server->bNetTick = false;
        // Delivery has to succeed in every row, whether or not a realignment was sent. Without one
        // the client reads server + 0.25 - 0.125 = server + 0.125.
        EXPECT_TRUE(rig.pair.deliverToClient());
        // Before its own step of this frame the client is a step (0.125)
        // behind plus its drift; realigned it holds the server's angle, to
        // half-float precision.
        EXPECT_NEAR(twin->targetAngle, spin->targetAngle + (c.bRealigned ? 0.0f : 0.125f), 0.001f);
        // The client now takes its own step, which puts both peers at the same number of steps
        // before the next row. The drift of 0.25 is left as it was unless the row realigned it.
        RolePair::as(rig.pair.client, [&] { rig.twin(navigator)->tick(0.0, 0.125); });
    }
}
