// The football a chicken holds and kicks, in a local game: how it is made
// on both peers, the kick's time, start and aim, its spin, the ways it ends
// (shot down, holder gone, arrival), a late joiner and a hostile host.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "HazardRig.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/Skin.h"
#include "game/effects/SmokeEmitter.h"
#include "game/enemies/FootballFree.h"
#include "game/enemies/FootballFreeRPCs.h"
#include "game/framework/GameResource.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavStatic.h"
#include "support/ConstructCallsForgotten.h"

namespace {

// Sets up a standing holder with a ball on the server, and keeps the construction time so that
// tests can step to a moment relative to it. The ball is held until its kick delay is over; then
// its navigator gets a short wait, a flight to a point below the field and a kill command. The
// tests follow this path on both peers and cut it short by shooting the holder or the ball. Late
// joiners and hand-written bad packets are checked against the same setup.
struct BallGame : HazardRig {
    ProbeEnemy* holder = nullptr;
    FootballFree* ball = nullptr;
    // The running time at the ball's construction.
    double madeAt = 0.0;

    // A holder at (100, 150) and its ball, kicked after the delay from (10, -30) on it.
    explicit BallGame(double kickDelay = 3.2) {
        holder = standing(100.0f, 150.0f);
        // The holder is stepped before the ball refers to it, so that the client has a copy of it
        // for the twin's holder to point at.
        rig.step(2);
        // No step runs between this and the construction, so the kick delay counts from exactly
        // this time.
        madeAt = rig.time;
        rig.onServer([&] {
            // After its construction the ball is jumped to the kick point, the holder's position
            // plus the offset: (100 + 10, 150 - 30) = (110, 120).
            ball = createInOrder<FootballFree>(
                new FootballFree(), serverLayer(LAYER_ENEMIES),
                [&](FootballFree* f) { f->construct(holder, kickDelay, Vector(10.0f, -30.0f)); },
                [&](FootballFree* f) {
                    NavigatorJumpToRPC::send(f->navigator.get(), Vector(110.0f, 120.0f), 0.0f, nullptr);
                });
        });
        rig.step(1);
    }
    FootballFree* twin() const { return rig.twinOnClient(ball); }
    // Steps until t seconds after the construction.
    void stepTo(double t) {
        while (rig.time - madeAt < t) rig.step(1);
    }
};

// Gives the navigator's command at the index as a T. The result is null both when the list is too
// short and when the command there is of another class, so callers can use it to find out which
// command leads.
template <class T>
T* commandOf(FootballFree* ball, int index) {
    BasicLink* link = ball->navigator->firstChild;
    for (int i = 0; link && i < index; ++i) link = link->next;
    return link ? dynamic_cast<T*>(static_cast<OqaBase*>(link)) : nullptr;
}

}  // namespace

TEST(Football, MadeAlikeOnBothPeers) {
    BallGame g;
    FootballFree* twin = g.twin();
    ASSERT_NE(twin, nullptr);
    for (FootballFree* copy : {g.ball, twin}) {
        EXPECT_EQ(copy->hitPoints, 3000);
        EXPECT_EQ(copy->points, 3000);
        EXPECT_FALSE(copy->bCountedInStatistics);
        EXPECT_TRUE(copy->bBlocksWaveEnd);
        EXPECT_EQ(copy->state, FootballFree::STATE_HELD);
        EXPECT_EQ(copy->pSkin, findGameResource<Skin>(L"football:0"));
        // The offset is given in two dimensions and stored with z 0. It is relative to the holder,
        // not a place in the field.
        EXPECT_EQ(copy->kickOffset, Vector(10.0f, -30.0f, 0.0f));
        auto* circle = dynamic_cast<CollisionCircle*>(static_cast<OqaBase*>(copy->collisionCircles.firstChild));
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->radius, 15.0f);
        EXPECT_EQ(circle->offset, Vector());
        EXPECT_EQ(circle->next, nullptr);
    }
    // The twin must refer to the client's own holder, not to the server's object.
    EXPECT_EQ(twin->holder.get(), g.rig.twinOnClient(g.holder));
    EXPECT_TRUE(g.rig.inLockStep());
}

// The ball is looked at shortly before and shortly after the delay, on both peers. The target x is
// drawn from the whole width of the field, so it is checked as a range and the spin is worked out
// from the value found.
TEST(Football, KickedAfterItsDelayFromTheKickPointBelowTheBottom) {
    struct Case {
        double delay;
    };
    // The wave's delays lie in [3, 3.5).
    const Case cases[] = {{3.0}, {3.2}, {3.49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        BallGame g(c.delay);
        FootballFree* twin = g.twin();
        ASSERT_NE(twin, nullptr);
        // stepTo may overshoot by up to a frame. The margin of 0.05 s is more than two frames, so
        // the ball is still held here: for a delay of 3 the time is below 2.98.
        g.stepTo(c.delay - 0.05);
        EXPECT_EQ(g.ball->state, FootballFree::STATE_HELD);
        EXPECT_EQ(twin->state, FootballFree::STATE_HELD);
        EXPECT_EQ(twin->spin, 0.0f);
        g.stepTo(c.delay + 0.06);
        for (FootballFree* copy : {g.ball, twin}) {
            EXPECT_EQ(copy->state, FootballFree::STATE_KICKED);
            // The full list is wait, flight, kill. The wait lasts 0.001 s, less than a frame, so
            // it may have left the list by now, and the other two have then moved up by one.
            auto* start = commandOf<NavStatic>(copy, 0);
            auto* flight = commandOf<NavGotoPoint>(copy, 1);
            auto* end = commandOf<NavKill>(copy, 2);
            // The first command may be done already; then the flight leads.
            if (!start) {
                flight = commandOf<NavGotoPoint>(copy, 0);
                end = commandOf<NavKill>(copy, 1);
            } else {
                EXPECT_EQ(start->duration, 0.001);
            }
            ASSERT_NE(flight, nullptr);
            ASSERT_NE(end, nullptr);
            // The holder at (100, 150), the kick point (10, -30) on it.
            EXPECT_EQ(flight->startPoint, Vector(110.0f, 120.0f));
            // Below the bottom edge (-240) by a tenth, anywhere across the field.
            EXPECT_EQ(flight->targetPoint.y, -264.0f);
            // The y before this is -240 * 1.1 = -264. The x range includes -400 and leaves out
            // 400.
            EXPECT_GE(flight->targetPoint.x, -400.0f);
            EXPECT_LT(flight->targetPoint.x, 400.0f);
        }
        // Has to allow for the same shift: the flight is at index 1 while the wait is still there,
        // otherwise at 0.
        const float targetX = commandOf<NavGotoPoint>(g.ball, 1) ? commandOf<NavGotoPoint>(g.ball, 1)->targetPoint.x
                                                                  : commandOf<NavGotoPoint>(g.ball, 0)->targetPoint.x;
        // The client spins it: clockwise (negative) when kicked to the right.
        EXPECT_EQ(twin->spin < 0.0f, targetX > 110.0f);
        EXPECT_FLOAT_EQ(twin->spin, FootballFree::kickSpin(Vector(110.0f, 120.0f), Vector(targetX, -264.0f)));
        // The spin is for show and is set on the client; the server's ball keeps 0.
        EXPECT_EQ(g.ball->spin, 0.0f);
        EXPECT_EQ(g.rig.soundStarts(findSoundResource(L"footballKick")), 1);
        EXPECT_TRUE(g.rig.inLockStep());
    }
}

// The horizontal part of the direction alone decides the spin. Straight right has cosine 1 and
// gives -8; straight down has cosine 0 and gives no spin; down to the right has 0.7071 and gives
// about -5.657. The length of the kick does not matter.
TEST(Football, SpinFollowsTheKicksDirection) {
    struct Case {
        float toX, toY;
        float spin;
    };
    // -8 times the cosine of the kick's direction.
    const Case cases[] = {{100.0f, 0.0f, -8.0f}, {-100.0f, 0.0f, 8.0f}, {0.0f, -100.0f, -0.0f},
                          {100.0f, -100.0f, -5.656854f}, {-100.0f, -100.0f, 5.656854f}};
    for (const Case& c : cases)
        EXPECT_NEAR(FootballFree::kickSpin(Vector(), Vector(c.toX, c.toY)), c.spin, 1e-5f) << c.toX << " " << c.toY;
}

// The kick delay is 0.5 s, so in the first two cases the ball is still held when the damage comes.
// In the third it flies off undisturbed and its own kill command ends it, without pop, smoke or
// points.
TEST(Football, Endings) {
    struct Case {
        const char* name;
        std::function<void(BallGame&)> end;
        int pops;
        int32_t points;
    };
    const Case cases[] = {
        {"holder shot before the kick",
         [](BallGame& g) {
             // The damage names no shooter and goes to the holder. The ball must end with it, and
             // the player gets no points for that.
             g.rig.onServer(
                 [&] { g.holder->takeDamage(nullptr, nullptr, 1000, 0, false, nullptr, g.holder->position); });
         },
         1, 0},
        {"shot down",
         [](BallGame& g) {
             GameObject* shot = g.shooter();
             g.rig.step(1);
             // The damage equals the ball's 3000 hit points, just enough to destroy it. The
             // shooter earns the ball's 3000 points.
             g.rig.onServer([&] { g.ball->takeDamage(nullptr, shot, 3000, 0, false, nullptr, g.ball->position); });
         },
         1, 3000},
        {"arrived below the bottom",
         [](BallGame& g) {
             // The flight is at most about 3.2 s long.
             g.stepTo(0.5 + 4.0);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallGame g(0.5);
        // Taken while the ball exists, because after its end it can be looked up by id but not
        // through the pointer.
        const int32_t uid = g.ball->objectUID;
        PlayerInfo* player = g.player();
        ASSERT_NE(player, nullptr);
        const int32_t scoreBefore = player->score;
        Sound* pop = findSoundResource(L"pop");
        const int popsBefore = g.rig.soundStarts(pop);
        c.end(g);
        g.rig.step(2);
        EXPECT_EQ(g.rig.server->lookupObject(uid), nullptr);
        EXPECT_EQ(g.rig.client->lookupObject(uid), nullptr);
        EXPECT_EQ(g.rig.soundStarts(pop) - popsBefore, c.pops);
        // Smoke goes with the pop and exists on the client alone; the server's layer stays empty
        // even when the ball bursts.
        EXPECT_EQ(g.countIn<SmokeEmitter>(g.rig.client, LAYER_EFFECTS_FRONT) > 0, c.pops > 0);
        EXPECT_EQ(g.countIn<SmokeEmitter>(g.rig.server, LAYER_EFFECTS_FRONT), 0);
        // Compared as a difference, so points the player had before do not matter. The client's
        // copy of the score must agree afterwards.
        EXPECT_EQ(player->score - scoreBefore, c.points);
        EXPECT_EQ(g.rig.twinOnClient(player)->score, player->score);
        EXPECT_TRUE(g.rig.inLockStep());
    }
}

// The joiner arrives half a second after the kick. State, holder and offset reach it, but the spin
// does not, as that is set at the moment of the kick, which it did not see.
TEST(Football, LateJoinerSeesAKickedBallWithoutSpin) {
    BallGame g(0.5);
    g.stepTo(1.0);
    ASSERT_EQ(g.ball->state, FootballFree::STATE_KICKED);
    // Makes sure that the first client's ball does spin. A kick straight down would give 0 as well
    // and the check on the joiner would then show nothing.
    ASSERT_NE(g.twin()->spin, 0.0f);
    GameClient* late = g.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* joined = GameRig::twin<FootballFree>(late, g.ball->objectUID);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->state, FootballFree::STATE_KICKED);
    EXPECT_EQ(joined->holder.get(), GameRig::twin<Enemy>(late, g.holder->objectUID));
    EXPECT_EQ(joined->kickOffset, Vector(10.0f, -30.0f, 0.0f));
    EXPECT_EQ(joined->hitPoints, 3000);
    EXPECT_EQ(joined->spin, 0.0f);
    g.rig.step(1);
    // The flight has to go on from the right place for the joiner, so its ball may differ by no
    // more than half a unit after a step.
    EXPECT_NEAR(joined->position.x, g.ball->position.x, 0.5f);
    EXPECT_NEAR(joined->position.y, g.ball->position.y, 0.5f);
}

// One packet per case is written by the server and delivered by hand. The ball is still held then,
// as the default delay is 3.2 s.
TEST(FootballMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        std::function<void(GameRig&, BallGame&, Packet&)> write;
        const char* reason;
    };
    const Case cases[] = {
        {"holding itself",
         [](GameRig& rig, BallGame& g, Packet& p) {
             FootballFreeConstructRPC rpc(g.ball, g.ball, 3.0, Vector(0.0f, -30.0f));
             rig.server->queueRPC(&rpc, &p);
         },
         "cannot hold itself"},
        {"a holder that is a navigator",
         [](GameRig& rig, BallGame& g, Packet& p) {
             FootballFreeConstructRPC rpc(g.ball, g.holder, 3.0, Vector(0.0f, -30.0f));
             // The holder is the first argument. It is swapped after the call is built and before
             // queueRPC writes it into the packet.
             std::get<0>(rpc.arguments) = g.holder->navigator.get();
             rig.server->queueRPC(&rpc, &p);
         },
         "wrong class"},
        {"a negative kick delay",
         [](GameRig& rig, BallGame& g, Packet& p) {
             FootballFreeConstructRPC rpc(g.ball, g.holder, -3.0, Vector(0.0f, -30.0f));
             rig.server->queueRPC(&rpc, &p);
         },
         "not a time in seconds"},
        {"a kick point past the half floats",
         [](GameRig& rig, BallGame& g, Packet& p) {
             FootballFreeConstructRPC rpc(g.ball, g.holder, 3.0, Vector(0.0f, -30.0f));
             // Written first, then spoiled. The last two bytes are the last half float of the kick
             // point and become 0x7FFF, low byte first, which is not a finite number.
             rig.server->queueRPC(&rpc, &p);
             p.buffer[p.usedLength() - 2] = 0xFF;
             p.buffer[p.usedLength() - 1] = 0x7F;
         },
         "bad half float"},
        {"a state holding itself",
         [](GameRig& rig, BallGame& g, Packet& p) {
             // The ball holds itself just while its state is written. The real holder is put back
             // because the server steps on with this ball.
             Enemy* kept = g.ball->holder.get();
             g.ball->holder.set(g.ball);
             rig.server->sendCopyObject(g.ball, &p);
             g.ball->holder.set(kept);
         },
         "cannot hold itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallGame g;
        ASSERT_NE(g.twin(), nullptr);
        Packet hostile(PACKET_NETWORK);
        g.rig.onServer([&] { c.write(g.rig, g, hostile); });
        // The client has already constructed this ball, and the construct cases send that call for
        // it again, so this comes before the delivery.
        forgetConstructCalls(*g.rig.client);
        EXPECT_FALSE(RolePair::deliver(hostile, g.rig.client));
        EXPECT_EQ(g.rig.client->exitReason, NetRole::EXIT_MALFORMED);
        // Every case ends in the same exit reason; the logged text tells which check refused the
        // packet.
        EXPECT_NE(g.rig.readLog().find(c.reason), std::string::npos) << g.rig.readLog();
        g.rig.step(3);
    }
}
