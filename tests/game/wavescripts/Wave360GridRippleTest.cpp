// The pulsating lattice wave at its two campaign slots: a rippling lattice
// at the centre, a queue on every knot outside the safe zone whose members
// fly in one by one from the edge a quarter turn ahead of the knot, bombs
// on the corners; the server turns the scroll a full turn every 16 s.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetRole.h"
#include "fx/RingQuad.h"
#include "game/controller/GameController.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/Chick.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "game/wavescripts/Wave360GridRipple.h"
#include "platform/WideText.h"
#include "support/GameRig.h"
#include "support/HostSentWave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// One knot's queue as a role holds it: the knot and its members in order.
struct RippleQueue {
    // A borrowed pointer into the role's own object tree. It holds only while that tree keeps the
    // queue alive.
    GroupFirstN* queue = nullptr;
    // Both stay -1 when the queue is empty or its first member has no glue command, so such a
    // queue is filed under a knot that no test looks up.
    int32_t column = -1, row = -1;
    // Holds members already let out as well as those still in reserve. An entry is null when the
    // member is not an Enemy, so the build test asserts each pointer before using it.
    std::vector<Enemy*> members;
};

// A snapshot of one role's tree, taken once by findRipple. Later steps do not refresh it, so its
// pointers must not be followed after the objects they name have been destroyed.
struct RippleBuild {
    HelperGrid* lattice = nullptr;
    std::vector<RippleQueue> queues;
    // Maps a (column, row) pair to an index into queues. Two queues on one knot would leave a
    // single entry here but two in queues, so the tests compare the size of queues as well.
    std::map<std::pair<int32_t, int32_t>, size_t> byKnot;
};

// Looks only at the direct children of the enemy layer. The lattice stays null if there is none,
// and queues keep the layer's order, which the join test relies on merely to pick every third one.
RippleBuild findRipple(GameController* gc) {
    RippleBuild b;
    for (OqaBase* child : WaveTree::children(gc->getLayer(LAYER_ENEMIES))) {
        if (auto* g = dynamic_cast<HelperGrid*>(child)) b.lattice = g;
        auto* queue = dynamic_cast<GroupFirstN*>(child);
        if (!queue) continue;
        RippleQueue q;
        q.queue = queue;
        for (OqaBase* m : WaveTree::members(queue, queue->pReserve.get())) q.members.push_back(dynamic_cast<Enemy*>(m));
        const Enemy* first = q.members.empty() ? nullptr : q.members[0];
        // The knot is read from the first member alone. The build test then checks that the other
        // members of the queue are glued to the same knot.
        const NavGlueToGrid* glue = first ? WaveTree::command<NavGlueToGrid>(first->navigator.get()) : nullptr;
        if (glue) {
            q.column = glue->knotX;
            q.row = glue->knotY;
        }
        // The index is taken before the push, so it is the position the new queue is about to
        // occupy.
        b.byKnot[{q.column, q.row}] = b.queues.size();
        b.queues.push_back(q);
    }
    return b;
}

// The sheltering is repeated before each frame, not done once for the whole run. At 0.02 s a
// frame, 110 steps are 2.2 s of play.
void rippleSteps(WaveHarness& wave, int n) {
    for (int i = 0; i < n; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

// The angle's distance from the expected one, whole turns aside.
double rippleTurnOff(float angle, double expected) { return std::remainder(angle - expected, 6.283185307179586); }

}  // namespace

// Both peers are held to the same table, so a value that is right on the server but lost on its
// way to the client fails here too.
TEST(Wave360GridRipple, BuildsTheLatticeAndAQueuePerKnotOutsideTheSafeZone) {
    // A knot and the point where all members of its queue, waiting ones included, must start their
    // flight.
    struct Entry {
        int32_t column, row;
        float x, y;
    };
    struct Case {
        int32_t index, variant;
        float zoom;
        int32_t columns, rows;
        float width, height;
        int queues, perKnot;
        // Every member, waiting ones too, by class.
        std::map<std::string, int> cast;
        // Out at the start: the lattice, the queues and their first members.
        WaveHarness::Counts out;
        // A knot right of the centre enters from the top edge, one above from the left.
        Entry right, above;
    };
    // The counts follow from the lattice. 11 x 7 is 77 knots, less 9 safe ones is 68 queues; 4 are
    // corners, which leaves 64 queues of one chick and one chicken, and 4 x 2 = 8 bombs. 15 x 9 is
    // 135, less 21 is 114; 110 x 3 = 330 chickens and 4 x 3 = 12 bombs. The later entry points are
    // the first form's edges times the zoom: 290 x 1.25 = 362.5 and 450 x 1.25 = 562.5.
    const Case cases[] = {
        {18, 0, 1.0f, 11, 7, 600, 360, 68, 2,
         {{"_04f73d02", 64}, {"_1fba92f5", 64}, {"_002617a0", 8}},
         {{"_65229cc6", 1}, {"_9de66903", 68}, {"_04f73d02", 64}, {"_002617a0", 4}},
         {10, 3, 0, 290}, {5, 0, -450, 0}},
        {95, 1, 1.25f, 15, 9, 840, 480, 114, 3,
         {{"_1fba92f5", 330}, {"_002617a0", 12}},
         {{"_65229cc6", 1}, {"_9de66903", 114}, {"_1fba92f5", 110}, {"_002617a0", 4}},
         {14, 4, 0, 362.5f}, {7, 0, -562.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        WaveHarness wave(c.index);
        ASSERT_TRUE(wave.build());
        // Members still in reserve are absent from these counts: the first form shows 64 chicks
        // but none of its 64 chickens.
        EXPECT_EQ(wave.countsAfterBuild, c.out);
        for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
            ASSERT_NE(w, nullptr);
            // Both indices share one class. What tells the forms apart is the variant checked
            // next.
            EXPECT_EQ(w->getRuntimeClass()->classID, 0x0e24135eu);
            EXPECT_EQ(w->variant, c.variant);
            EXPECT_EQ(w->zoom, c.zoom);
            EXPECT_EQ(w->introLine2, 1444);
            EXPECT_FALSE(w->bCleanSweep);
        }
        // Each peer has its own objects, so the snapshot is taken anew per controller and pointers
        // are compared only within one tree.
        for (GameController* gc : {wave.serverController(), wave.clientController()}) {
            const RippleBuild b = findRipple(gc);
            ASSERT_NE(b.lattice, nullptr);
            EXPECT_EQ(b.lattice->knotsX, c.columns);
            EXPECT_EQ(b.lattice->knotsY, c.rows);
            EXPECT_EQ(b.lattice->gridWidth, c.width);
            EXPECT_EQ(b.lattice->gridHeight, c.height);
            EXPECT_TRUE(b.lattice->bColumnMajorHeadings);
            EXPECT_FALSE(b.lattice->bInvertHeadings);
            EXPECT_TRUE(b.lattice->postEffectRippleLocal_bEnable);
            EXPECT_FALSE(b.lattice->postEffectRippleLocal_bPositiveOnly);
            // This is pi / 4 per second, so the ripple repeats every 8 s.
            EXPECT_FLOAT_EQ(static_cast<float>(b.lattice->postEffectRippleLocal_timeFactor), 0.7853982f);
            EXPECT_EQ(b.lattice->postEffectRippleLocal_amplitude, 50.0f);
            EXPECT_EQ(b.lattice->postEffectRippleLocal_waveLength, 100.0f);
            EXPECT_EQ(b.lattice->postEffectRippleLocal_decayDistance, 620.0f);
            EXPECT_EQ(b.lattice->group.get(), nullptr);
            ASSERT_EQ(b.queues.size(), static_cast<size_t>(c.queues));
            // Tallies every member by class name over all knots. It is compared after the loops,
            // so a wrong class is caught even where a single knot's checks would pass.
            std::map<std::string, int> cast;
            for (int32_t i = 0; i < c.columns; ++i)
                for (int32_t j = 0; j < c.rows; ++j) {
                    SCOPED_TRACE(testing::Message() << "knot " << i << ", " << j);
                    // The first form's safe zone is the central 3 x 3 block;
                    // the later form's the 21 knots of a^2 + b^2 <= 5 from the centre knot.
                    const int32_t a = i - 7, bb = j - 4;
                    // Offsets a and bb count from the later form's centre knot (7, 4) and matter
                    // for that form alone. Knot (9, 5) gives 4 + 1 = 5 and is safe; (9, 6) gives 4
                    // + 4 = 8 and has a queue. The first form's block is centred on (5, 3).
                    const bool bSafe = c.variant == 0 ? (i >= 4 && i <= 6 && j >= 2 && j <= 4) : a * a + bb * bb <= 5;
                    const auto it = b.byKnot.find({i, j});
                    // Checks both directions: a safe knot must have no queue and any other knot
                    // must have one. Together with the queue total above, this leaves exactly one
                    // queue per knot.
                    ASSERT_EQ(it == b.byKnot.end(), bSafe);
                    if (bSafe) continue;
                    const RippleQueue& q = b.queues[it->second];
                    // One member out at a time; the next test relies on this when it expects the
                    // second member still to be waiting.
                    EXPECT_EQ(q.queue->numberN, 1);
                    ASSERT_EQ(q.members.size(), static_cast<size_t>(c.perKnot));
                    const bool bCorner = (i == 0 || i == c.columns - 1) && (j == 0 || j == c.rows - 1);
                    for (size_t k = 0; k < q.members.size(); ++k) {
                        Enemy* m = q.members[k];
                        ASSERT_NE(m, nullptr);
                        ++cast[wideToUtf8(m->getRuntimeClass()->name)];
                        const NavStatic* jump = WaveTree::command<NavStatic>(m->navigator.get());
                        ASSERT_NE(jump, nullptr);
                        EXPECT_FLOAT_EQ(jump->targetAngle, 1.5707964f);
                        const NavGlueToGrid* glue = WaveTree::command<NavGlueToGrid>(m->navigator.get());
                        ASSERT_NE(glue, nullptr);
                        // The glue must point at this peer's own lattice, which shows that the
                        // reference was resolved on the client as well.
                        EXPECT_EQ(glue->pGrid.get(), b.lattice);
                        EXPECT_EQ(glue->knotX, i);
                        EXPECT_EQ(glue->knotY, j);
                        EXPECT_FALSE(glue->bUseLocalCoordinates);
                        EXPECT_EQ(glue->influenceInterpolation, 6);
                        // At 0.5 per second the pull of the knot is complete after 2 s, which fits
                        // the flight time the next test waits for.
                        EXPECT_EQ(glue->influenceRate, 0.5f);
                        // Null for chicks and bombs, so it is asserted only in the branches that
                        // expect a chicken.
                        const auto* chicken = dynamic_cast<const Razizor*>(m);
                        // Corners are tested first because they hold bombs in both forms, at every
                        // place in the queue.
                        if (bCorner) {
                            const auto* bomb = dynamic_cast<const Bomb*>(m);
                            ASSERT_NE(bomb, nullptr);
                            EXPECT_EQ(bomb->blastRadius, 200.0f);
                            // These two flags go together: the bombs do not hold the wave open,
                            // and they go when it ends, so the kill count of the next test leaves
                            // them out.
                            EXPECT_TRUE(bomb->bLeavesAtWaveEnd);
                            EXPECT_FALSE(bomb->bBlocksWaveEnd);
                        } else if (c.variant == 0 && k == 0) {
                            EXPECT_NE(dynamic_cast<const Chick*>(m), nullptr);
                        } else if (c.variant == 0) {
                            ASSERT_NE(chicken, nullptr);
                            EXPECT_EQ(chicken->bodyStyle, 0);
                            EXPECT_EQ(chicken->lookMode, 2);
                        } else {
                            ASSERT_NE(chicken, nullptr);
                            EXPECT_EQ(chicken->bodyStyle, 0);
                            // Gives 16, 8 and 0 for the first, second and third member, so the
                            // birds of one queue differ in frame by their order.
                            EXPECT_EQ(chicken->bodyFrame, 16 - 8 * static_cast<int32_t>(k));
                            // A chequerboard over the lattice: knot (0, 1) has an odd sum and gets
                            // 153, its neighbour (1, 1) an even one and gets 255.
                            EXPECT_EQ(chicken->brightness, (i + j) % 2 == 0 ? 255 : 153);
                            EXPECT_EQ(chicken->lookMode, 2);
                        }
                    }
                }
            EXPECT_EQ(cast, c.cast);
            for (const Entry& e : {c.right, c.above}) {
                SCOPED_TRACE(testing::Message() << "entry of " << e.column << ", " << e.row);
                const auto it = b.byKnot.find({e.column, e.row});
                ASSERT_NE(it, b.byKnot.end());
                // Row 0 is the top row.
                const Vector knot = b.lattice->getKnotPosition(e.column, e.row, nullptr, true);
                // Checks the table against the lattice itself. A knot to the right pairs with an
                // entry at the top, a knot above with one at the left, which is a quarter turn
                // anticlockwise. The margin of 1 keeps a coordinate that is zero but for rounding
                // from counting as a side.
                EXPECT_EQ(knot.x > 1.0f, e.y > 1.0f);
                EXPECT_EQ(knot.y > 1.0f, e.x < -1.0f);
                for (Enemy* m : b.queues[it->second].members) {
                    const auto* jump = WaveTree::command<NavStatic>(m->navigator.get());
                    ASSERT_NE(jump, nullptr);
                    EXPECT_NEAR(jump->targetPosition.x, e.x, 1e-3f);
                    EXPECT_NEAR(jump->targetPosition.y, e.y, 1e-3f);
                }
            }
        }
    }
}

TEST(Wave360GridRipple, ReleasedMembersRideTheirKnotAndTheWaveEndsWithTheBirdsWithoutACleanSweep) {
    WaveHarness wave(18);
    ASSERT_TRUE(wave.build());
    // Taken right after the build, while the first members are at the start of their flight. The
    // same pointers are read again after the steps below.
    const RippleBuild b = findRipple(wave.serverController());
    ASSERT_EQ(b.queues.size(), 68u);
    // After 2 s of flight a first member sits on its knot (within its ripple).
    rippleSteps(wave, 110);
    const RippleQueue& q = b.queues[b.byKnot.at({10, 3})];
    // Being a child of the queue itself is what marks a member as let out; one still waiting has
    // another parent.
    ASSERT_EQ(q.members[0]->getParentObject(), q.queue);
    // Read in the same frame as the bird's position, so the ripple has moved both by the same
    // amount and half a unit is enough tolerance.
    const Vector knot = b.lattice->getKnotPosition(10, 3, nullptr, false);
    EXPECT_NEAR(q.members[0]->position.x, knot.x, 0.5f);
    EXPECT_NEAR(q.members[0]->position.y, knot.y, 0.5f);
    // Eleven columns across 600 stand 60 apart, which puts column 10 at x 300. A ripple of
    // amplitude 50 still leaves it beyond 240, so the bird is out at its knot and not near the
    // centre.
    EXPECT_GT(q.members[0]->position.x, 240.0f);
    // The second waits until the first dies.
    EXPECT_NE(q.members[1]->getParentObject(), q.queue);
    // The birds are destroyed in here, so the pointers in the snapshot are not used after this
    // point.
    ASSERT_TRUE(wave.killUntilEnd());
    // 64 chicks and 64 chickens; the bombs leave by themselves.
    EXPECT_EQ(wave.kills, 128);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
}

// The server steps the scroll every half second of play (or the first frame
// after) to pi/2 plus an eighth of pi per second of play; the client's copy
// of the fields never moves.
TEST(Wave360GridRipple, TheServerTurnsTheScrollOnceEverySixteenSecondsOneStepPerLongFrame) {
    WaveHarness wave(18);
    ASSERT_TRUE(wave.build());
    auto* server = dynamic_cast<Wave360GridRipple*>(wave.serverWave());
    auto* client = dynamic_cast<Wave360GridRipple*>(wave.clientWave());
    ASSERT_NE(server, nullptr);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(server->stepInterval, 0.5);
    // The build must not have run long enough for a first step, or the starting angle checked next
    // would already have moved on.
    EXPECT_LT(server->elapsedTime, 0.5);
    EXPECT_NEAR(rippleTurnOff(wave.serverController()->getScrollTargetAngle(), 1.5707963), 0.0, 1e-5);
    // Each step's angle, at the play time of its frame: about every 25
    // frames of 0.02 s (26 when a frame's time falls a hair short).
    int steps = 0;
    double lastStep = 0.0;
    float target = wave.serverController()->getScrollTargetAngle();
    // 16 s at 0.02 s a frame is 800 frames, so the limit of 1000 only stops a clock that fails to
    // advance. The small margin keeps rounding in the summed time from adding a frame.
    for (int frame = 0; frame < 1000 && server->elapsedTime < 16.0 - 1e-6; ++frame) {
        rippleSteps(wave, 1);
        // The controller wraps its target into a turn once the blend ends.
        if (std::fabs(rippleTurnOff(wave.serverController()->getScrollTargetAngle(), target)) < 1e-6) continue;
        // A step turns the target by about 0.196, far more than the 1e-6 that the check above
        // takes for no change.
        target = wave.serverController()->getScrollTargetAngle();
        ++steps;
        // The timer is set to exactly zero at a step and does not carry the excess over, so a late
        // step also delays the ones after it.
        EXPECT_EQ(server->stepTimer, 0.0);
        EXPECT_GT(server->elapsedTime - lastStep, 0.49);
        lastStep = server->elapsedTime;
        // The angle comes from the play time and not from the number of steps, so late steps do
        // not add up to a lag. A step at 0.52 s gives 1.5708 + 0.2042 = 1.7750.
        const double expected = 1.5707963 + 0.39269908 * server->elapsedTime;
        // The client's controller must show the new target in the same frame, although its wave
        // does no counting of its own.
        for (GameController* gc : {wave.serverController(), wave.clientController()})
            ASSERT_NEAR(rippleTurnOff(gc->getScrollTargetAngle(), expected), 0.0, 1e-5) << server->elapsedTime;
    }
    EXPECT_NEAR(server->elapsedTime, 16.0, 0.021);
    // Steps 0.5 s apart would make 32 in 16 s; steps 0.52 s apart make 30.
    EXPECT_GE(steps, 30);
    EXPECT_LE(steps, 32);
    // A full turn and back at pi/2 + 2 pi (a step's worth short at most).
    EXPECT_GT(lastStep, 15.47);
    // The function does not wrap its result: 16 s gives pi / 2 plus a full turn, not pi / 2.
    EXPECT_EQ(Wave360GridRipple::scrollAngleAt(16.0), 7.853982f);
    // The last step may lie up to 0.52 s before the end, and 0.52 x 0.3927 is about 0.204.
    EXPECT_NEAR(rippleTurnOff(target, 7.8539816), 0.0, 0.21);
    // A 1.3 s frame (the session's clock caps its frames, so handed to the
    // wave's tick by hand): one step, the timer back at 0, not at 0.8.
    const double before = server->elapsedTime;
    wave.onServer([&] { server->tick(0.0, 1.3); });
    // The whole 1.3 s counts as play time even though only one step follows from it.
    EXPECT_NEAR(server->elapsedTime - before, 1.3, 1e-9);
    EXPECT_EQ(server->stepTimer, 0.0);
    const float afterLong = wave.serverController()->getScrollTargetAngle();
    // One step is enough to catch up, since the angle is worked out from the total time: 1.3 s
    // turns it by about 0.51 at once.
    EXPECT_NEAR(rippleTurnOff(afterLong, 1.5707963 + 0.39269908 * server->elapsedTime), 0.0, 1e-5);
    // The next frame adds no step.
    rippleSteps(wave, 1);
    // The timer holds just the one short frame. Had the 0.8 s been kept, this frame would have
    // passed the interval and turned the scroll again.
    EXPECT_GT(server->stepTimer, 0.0);
    EXPECT_LT(server->stepTimer, 0.05);
    EXPECT_EQ(wave.serverController()->getScrollTargetAngle(), afterLong);
    // The client keeps its fields as built and sends nothing of its own.
    EXPECT_EQ(client->elapsedTime, 0.0);
    EXPECT_EQ(client->stepTimer, 0.0);
    // The connection must have survived the whole run, the long frame included.
    EXPECT_EQ(wave.client->exitReason, NetRole::EXIT_NONE);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave360GridRipple, TheIntroShowsOneSafeRingAtTheCentreOnClientsInBothForms) {
    for (int32_t index : {18, 95}) {
        SCOPED_TRACE(index);
        WaveHarness wave(index);
        GameController* gs = wave.serverController();
        // Enters the setup state directly instead of calling build, so the intro can be looked at
        // before play begins.
        wave.onServer([&] {
            gs->setWave(index);
            gs->gotoState(GC_WAVESETUP, 0);
        });
        wave.step(3);
        GameController* gc = wave.clientController();
        ASSERT_NE(gc, nullptr);
        // The ring is made on the client alone; the server's layer stays empty.
        EXPECT_EQ(gs->getLayer(LAYER_EFFECTS_BACK)->firstChild, nullptr);
        std::vector<const SafeZoneStrip*> rings;
        for (BasicLink* link = gc->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
            if (const auto* ring = dynamic_cast<const SafeZoneStrip*>(static_cast<const Renderable*>(link)))
                rings.push_back(ring);
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_EQ(rings[0]->position.x, 0.0f);
        EXPECT_EQ(rings[0]->position.y, 0.0f);
        EXPECT_EQ(rings[0]->position.z, 0.0f);
        // 60 across at either zoom: the screen's eighth, not the field's.
        const RingQuad* ring = rings[0]->ring();
        // The mean of the first two vertices' x gives the middle of the band. An eighth of the
        // zoomed field's height would be 600 / 8 = 75, so this tells the two measures apart at
        // index 95.
        EXPECT_FLOAT_EQ((ring->vertexBuffer.data[0].x + ring->vertexBuffer.data[1].x) / 2.0f, 60.0f);
    }
}

TEST(Wave360GridRipple, AClientJoiningTheLaterFormMidWaveGetsTheSameTree) {
    WaveHarness wave(95);
    ASSERT_TRUE(wave.build());
    // 4 s of play with some queues' first members shot.
    rippleSteps(wave, 150);
    // Taken before the shots, so members[0] is still the bird or bomb that each queue let out
    // first.
    const RippleBuild b = findRipple(wave.serverController());
    ASSERT_EQ(b.queues.size(), 114u);
    // Every third of the 114 queues makes 38 that lose their first member, so the joining client
    // must receive queues at different stages.
    for (size_t n = 0; n < b.queues.size(); n += 3)
        wave.onServer(
            [&] { b.queues[n].members[0]->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
    // One more second lets the queues that were shot at bring out their next members before the
    // client joins.
    rippleSteps(wave, 50);
    const auto start = std::chrono::steady_clock::now();
    GameClient* late = wave.joinMidWave(false);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(late, nullptr);
    NetConnection* link = late->connection;
    ASSERT_NE(link, nullptr);
    const int32_t bytes = link->statisticsTotals.bytesIn + link->getStatistics()->bytesIn;
    // The size and time of the join are only reported. No limit is asserted, so a slow machine
    // cannot fail the test.
    std::printf("late joiner of 95: %d bytes in, %.3f s\n", bytes, seconds);
    RecordProperty("joinBytes", bytes);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    // Compared with the server as it stands now, not with the counts after the build, since some
    // members are already gone.
    EXPECT_EQ(WaveHarness::countLayers(*late), WaveHarness::countLayers(*wave.server));
    const RippleBuild joined = findRipple(GameRig::controllerOf(late));
    // Queues that lost a member still exist, so the joiner must see all 114.
    ASSERT_EQ(joined.queues.size(), 114u);
    ASSERT_NE(joined.lattice, nullptr);
    EXPECT_EQ(joined.lattice->knotsX, 15);
    GameController* seen = GameRig::controllerOf(late);
    ASSERT_NE(seen->getCurrentWave(), nullptr);
    EXPECT_EQ(seen->getCurrentWave()->zoom, 1.25f);
    // The fields stay the server's.
    EXPECT_EQ(dynamic_cast<Wave360GridRipple*>(seen->getCurrentWave())->elapsedTime, 0.0);
    ASSERT_TRUE(wave.killUntilEnd(4000));
    EXPECT_EQ(late->exitReason, NetRole::EXIT_NONE);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(WaveHarness::countLayers(*late).empty());
    // Compares the object maps after the wave has ended, which also catches an object that one
    // side has dropped from its layers but still has registered.
    EXPECT_TRUE(RolePair::sameObjectMaps(*wave.server, *late));
}

// Sends the build from a host by hand, so that variants the campaign does not use reach the
// client.
TEST(Wave360GridRippleFromAHost, AnyPositiveVariantBuildsTheLaterFormANegativeOneOrASecondBuildIsMalformed) {
    struct Case {
        const char* name;
        int32_t variant;
        int builds;
        bool bRefused;
        int queues, chicks, chickens;
    };
    // Each row gives what the client must hold afterwards. A negative variant builds nothing,
    // while the refused second build leaves the first one's 68 queues in place and does not double
    // them.
    const Case cases[] = {
        {"variant 9", 9, 1, false, 114, 0, 330},
        {"variant 1", 1, 1, false, 114, 0, 330},
        {"variant -1", -1, 1, true, 0, 0, 0},
        {"variant 0 built twice", 0, 2, true, 68, 64, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostSentWave rig;
        // Index 18 is kept for all rows, so the rows with 114 queues show that the form follows
        // the variant sent and not the index.
        ASSERT_TRUE(rig.make(18, 0x0e24135eu));
        EXPECT_TRUE(rig.send({c.variant}, c.builds, c.bRefused));
        if (c.bRefused) {
            // The first letter is left out so that the match works with either case.
            EXPECT_NE(rig.readLog().find("alformed"), std::string::npos) << rig.readLog();
        }
        const RippleBuild b = findRipple(rig.clientController());
        int chicks = 0, chickens = 0;
        for (const RippleQueue& q : b.queues)
            for (Enemy* m : q.members) {
                // Totals of 64 and 64 for the first form also show that neither cast picks up the
                // other kind of bird.
                chicks += dynamic_cast<Chick*>(m) ? 1 : 0;
                chickens += dynamic_cast<Razizor*>(m) ? 1 : 0;
            }
        EXPECT_EQ(static_cast<int>(b.queues.size()), c.queues);
        EXPECT_EQ(chicks, c.chicks);
        EXPECT_EQ(chickens, c.chickens);
        // Gives the server a few ticks to react to a client that refused the wave. It must keep
        // running and still have the wave registered under its id.
        for (int i = 0; i < 5; ++i) rig.tickServerRoot();
        EXPECT_EQ(rig.server->exitReason, NetRole::EXIT_NONE);
        EXPECT_EQ(rig.server->lookupObject(rig.wave->objectUID), rig.wave);
    }
}
