// The chaingun weave wave at its campaign index, played in the wave
// harness: three turrets drop into a row, four shared weaving paths, five
// flights of four streams of four chicks, one flight out at a time, odd
// flights backwards facing their way; the clean sweep only when every
// chick was shot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// What the build made, from a role's layers, in creation order.
struct WeaveBuilt {
    // These raw pointers own nothing; the game's layers hold the objects. The tests keep reading
    // turrets through them while playing, but follow flights and chicks by objectUID, since those
    // vanish on the way.
    std::vector<Chaingun*> turrets;
    std::vector<HelperBezierPath*> paths;
    // Stays null unless the enemy layer holds exactly one GroupFirstN, and then flights, streams
    // and chicks stay empty too.
    GroupFirstN* queue = nullptr;
    std::vector<EnemyGroup*> flights;
    // Per flight its four streams; per stream its four chicks.
    std::vector<std::vector<GroupDelay*>> streams;
    // Indexed as [flight][stream][chick] with the same indices as flights and streams. An entry is
    // null when the member was no Enemy, so the build test checks the cast before it reads a
    // chick.
    std::vector<std::vector<std::vector<Enemy*>>> chicks;
};

// Walks the tree from the queue through flights and streams to chicks, keeping the order in which
// members are listed. The tests call it straight after the build, while the groups still hold
// everything; later, finished flights would be missing and the indices would shift.
WeaveBuilt findWeave(GameController* gc) {
    WeaveBuilt b;
    b.paths = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    b.turrets = WaveTree::childrenOf<Chaingun>(gc->getLayer(LAYER_ENEMIES));
    const std::vector<GroupFirstN*> queues = WaveTree::childrenOf<GroupFirstN>(gc->getLayer(LAYER_ENEMIES));
    // Without exactly one queue the paths and turrets already found are still returned, and the
    // callers stop at their size checks on flights or chicks.
    if (queues.size() != 1) return b;
    b.queue = queues[0];
    for (OqaBase* f : WaveTree::members(b.queue, b.queue->pReserve.get())) {
        auto* flight = dynamic_cast<EnemyGroup*>(f);
        // Skipped before anything is appended, so the three per-flight vectors keep equal lengths.
        if (!flight) continue;
        b.flights.push_back(flight);
        // A row is opened in streams and in chicks for each flight, even one that turns out to
        // have no streams, so flights[2], streams[2] and chicks[2] belong together.
        b.streams.emplace_back();
        b.chicks.emplace_back();
        for (OqaBase* s : WaveTree::children(flight)) {
            auto* stream = dynamic_cast<GroupDelay*>(s);
            if (!stream) continue;
            b.streams.back().push_back(stream);
            // Opened before the members are walked, so a stream without chicks still takes up its
            // index and shows as a size of 0.
            b.chicks.back().emplace_back();
            for (OqaBase* c : WaveTree::members(stream, stream->pReserve.get()))
                b.chicks.back().back().push_back(dynamic_cast<Enemy*>(c));
        }
    }
    return b;
}

// The paths at the logical 800 x 480: five knots (x, y, control x, control y).
const float kWeavePaths[4][5][4] = {
    {{-440, 84, 50, -50}, {-266.4f, 24, 100, 0}, {0, 144, 100, 0}, {266.4f, 24, 100, 0}, {440, 84, 50, 50}},
    {{-440, 84, 50, -50}, {-266.4f, -26, 100, 0}, {0, 194, 100, 0}, {266.4f, -26, 100, 0}, {440, 84, 50, 50}},
    {{-440, 84, 50, 50}, {-266.4f, 144, 100, 0}, {0, 24, 100, 0}, {266.4f, 144, 100, 0}, {440, 84, 50, -50}},
    {{-440, 84, 50, 50}, {-266.4f, 194, 100, 0}, {0, -26, 100, 0}, {266.4f, 194, 100, 0}, {440, 84, 50, -50}},
};
const double kStreamStarts[4] = {0.0, 0.15, 1.5, 1.65};
// 266.4 is 0.333 of the width of 800. The turrets thus share their x with the three inner knots of
// the weaving paths.
const float kTurretX[3] = {-266.4f, 0.0f, 266.4f};

// Shelters the ships again before every single frame instead of once for all n, so the protection
// is renewed however long a run gets.
void weaveStep(WaveHarness& wave, int n) {
    for (int i = 0; i < n; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

}  // namespace

TEST(Wave3ChaingunWeave, BuildsThreeDroppingTurretsFourWeavingPathsAndFiveFlightsOfSixteenChicks) {
    WaveHarness wave(62);
    ASSERT_TRUE(wave.build());
    // Each check runs on the server's tree and then on the client's, so a value that only one peer
    // has set fails here.
    for (GameController* gc : {wave.serverController(), wave.clientController()}) {
        const Wave* w = gc->getCurrentWave();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0x920aea8bu);
        EXPECT_EQ(w->introLine2, 1445);
        EXPECT_TRUE(w->bCleanSweep);
        const WeaveBuilt b = findWeave(gc);
        ASSERT_EQ(b.turrets.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "turret " << i);
            const Chaingun* t = b.turrets[i];
            EXPECT_EQ(t->maxHitPoints, 16000);
            EXPECT_EQ(t->shotsPerBurst, 2);
            EXPECT_EQ(t->acquireTargetDelay, 3.0);
            EXPECT_NEAR(t->interBurstDelay, 0.1, 1e-4);
            // Compared modulo a full turn: remainder gives the distance to the nearest multiple of
            // 2 pi. An angle held as 4.712389 passes just like -1.5707964, because adding
            // 1.5707964 gives 6.2831853, which is 0 after the remainder.
            EXPECT_NEAR(std::remainder(t->turretAngle.value + 1.5707964f, 6.2831853f), 0.0f, 1e-3f);
            // From 1.3 half heights up straight down to the row, 100 units a second, slowing.
            const auto* jump = dynamic_cast<const NavStatic*>(t->navigator->previousCommand.get());
            // The jump is looked up as previousCommand because it has already been carried out
            // when the build ends; only the drop is still queued.
            ASSERT_NE(jump, nullptr);
            EXPECT_FLOAT_EQ(jump->targetPosition.x, kTurretX[i]);
            EXPECT_FLOAT_EQ(jump->targetPosition.y, 312.0f);
            EXPECT_FLOAT_EQ(jump->targetAngle, -1.5707964f);
            const NavGotoPoint* drop = WaveTree::command<NavGotoPoint>(t->navigator.get());
            ASSERT_NE(drop, nullptr);
            // Not time based means that speed counts units a second. From 312 down to 84 are 228
            // units, so the drop lasts 2.28 s, which the next test relies on.
            EXPECT_FALSE(drop->bTimeBased);
            EXPECT_EQ(drop->speed, 100.0f);
            EXPECT_EQ(drop->curveEasing, 3);
            EXPECT_FLOAT_EQ(drop->targetPoint.x, kTurretX[i]);
            EXPECT_FLOAT_EQ(drop->targetPoint.y, 84.0f);
        }
        ASSERT_EQ(b.paths.size(), 4u);
        for (size_t p = 0; p < 4; ++p) {
            SCOPED_TRACE(testing::Message() << "path " << p);
            EXPECT_EQ(b.paths[p]->style, 0);
            EXPECT_EQ(b.paths[p]->phaseRate, 0.0f);
            EXPECT_FALSE(b.paths[p]->bLooping);
            // Four segments have five knots. The test stops here on any other count, so the loop
            // below can ask for knots 0 to 4.
            ASSERT_EQ(b.paths[p]->path.getSegmentCount(), 4);
            for (int k = 0; k < 5; ++k) {
                Vector at, control;
                b.paths[p]->path.getKnot(k, &at, &control);
                // Positions get a rounding tolerance because 266.4 has no exact float form, while
                // the controls are whole numbers and must match exactly. Paths 2 and 3 are paths 0
                // and 1 mirrored about y = 84: a knot at 24 becomes 144, one at -26 becomes 194.
                EXPECT_FLOAT_EQ(at.x, kWeavePaths[p][k][0]) << "knot " << k;
                EXPECT_FLOAT_EQ(at.y, kWeavePaths[p][k][1]) << "knot " << k;
                EXPECT_EQ(control.x, kWeavePaths[p][k][2]) << "knot " << k;
                EXPECT_EQ(control.y, kWeavePaths[p][k][3]) << "knot " << k;
            }
        }
        ASSERT_NE(b.queue, nullptr);
        // One flight at a time; the next test measures that the following flight waits until the
        // one before is gone.
        EXPECT_EQ(b.queue->numberN, 1);
        ASSERT_EQ(b.flights.size(), 5u);
        int chicks = 0;
        for (size_t w5 = 0; w5 < 5; ++w5) {
            ASSERT_EQ(b.streams[w5].size(), 4u);
            // Odd flights run the same paths from fraction 1 to 0. They need bReverseFacing as
            // well, or the chicks would fly tail first.
            const bool bOdd = w5 % 2 == 1;
            for (size_t s = 0; s < 4; ++s) {
                SCOPED_TRACE(testing::Message() << "flight " << w5 << " stream " << s);
                const GroupDelay* stream = b.streams[w5][s];
                EXPECT_EQ(stream->batchCount, 1);
                EXPECT_FALSE(stream->bForceSpawnIfEmpty);
                // Minimum and maximum are equal, so nothing is random here: chick c leaves 0.3 * c
                // seconds after the first of its stream, and the timing test can expect exact
                // moments.
                EXPECT_EQ(stream->separationDelayMin, 0.3);
                EXPECT_EQ(stream->separationDelayMax, 0.3);
                ASSERT_EQ(b.chicks[w5][s].size(), 4u);
                for (Enemy* chick : b.chicks[w5][s]) {
                    // A null entry from findWeave fails this cast too, so the navigator below is
                    // read only on a real chick.
                    ASSERT_NE(dynamic_cast<Chick*>(chick), nullptr);
                    const NavFollowPath* pass = WaveTree::command<NavFollowPath>(chick->navigator.get());
                    ASSERT_NE(pass, nullptr);
                    // Compares the pointer, not the shape: stream s of all five flights must share
                    // one path object, so 20 streams fly on 4 paths.
                    EXPECT_EQ(pass->pPath.get(), b.paths[s]);
                    EXPECT_EQ(pass->fromFraction, bOdd ? 1.0f : 0.0f);
                    EXPECT_EQ(pass->toFraction, bOdd ? 0.0f : 1.0f);
                    EXPECT_EQ(pass->bReverseFacing, bOdd);
                    EXPECT_EQ(pass->pathProgress.curve, 1);
                    // A quarter of the path a second makes 4 s for the whole pass, whatever the
                    // length of the curve.
                    EXPECT_EQ(pass->pathProgress.speed, 0.25f);
                    // Removes an unshot chick at the end of its path. Without it a flight would
                    // never empty and the queue would not send the next.
                    EXPECT_NE(WaveTree::command<NavKill>(chick->navigator.get()), nullptr);
                    ++chicks;
                }
            }
        }
        // 5 flights * 4 streams * 4 chicks. The counter is declared inside the peer loop, so it
        // starts at 0 for each peer.
        EXPECT_EQ(chicks, 80);
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave3ChaingunWeave, TurretsDropAndAimOnTimeStreamsLeaveOnTimeAndFlightsFollowOneAnother) {
    WaveHarness wave(62);
    ASSERT_TRUE(wave.build());
    GameController* gs = wave.serverController();
    const WeaveBuilt b = findWeave(gs);
    ASSERT_EQ(b.flights.size(), 5u);
    ASSERT_EQ(b.turrets.size(), 3u);
    // Per turret the frame of its first aim; per chick of flights 1 and 2
    // (both sent after the build) the frame it left its stream's reserve,
    // where it was seen the frame after, its heading and way 0.6 s on, and
    // the frame it was gone.
    int aimFrame[3] = {-1, -1, -1};
    // Frame numbers start at -1, meaning not seen yet. The order is fixed: out first, then the
    // samples at out + 1, + 29 and + 30, then gone.
    struct Track {
        int32_t uid = 0;
        int out = -1, gone = -1;
        Vector first, before;
        float heading = 0.0f, way = 0.0f;
    };
    std::vector<std::vector<Track>> tracks(2);
    // Row w5 holds flight w5 + 1, so row 0 is the odd flight that comes from the right and row 1
    // the even one from the left.
    for (int w5 = 0; w5 < 2; ++w5)
        for (const auto& stream : b.chicks[w5 + 1])
            for (Enemy* chick : stream) {
                Track t;
                t.uid = chick->objectUID;
                // Appended stream by stream, which lets the checks recover both indices from n:
                // entry 6 is stream 1, chick 2, due 0.15 + 0.6 = 0.75 s after its flight.
                tracks[w5].push_back(t);
            }
    std::vector<int32_t> flightUids;
    for (EnemyGroup* f : b.flights) flightUids.push_back(f->objectUID);
    // Four releases but only three ends are noted, since flight 3 is watched just for the moment
    // it starts.
    int flightOut[4] = {-1, -1, -1, -1}, flightGone[3] = {-1, -1, -1};
    // Ends once flight 3 is out. A flight lasts about 1.65 + 0.9 + 4 = 6.55 s, so three take some
    // 20 s, well below the cap of 1500 frames or 30 s.
    for (int frame = 1; frame <= 1500 && flightOut[3] < 0; ++frame) {
        weaveStep(wave, 1);
        for (int i = 0; i < 3; ++i)
            if (aimFrame[i] < 0 && b.turrets[i]->state == Chaingun::STATE_ACQUIRE) aimFrame[i] = frame;
        for (int k = 0; k < 4; ++k) {
            // Looked up by uid in every frame, because a finished flight is destroyed and its old
            // pointer must not be read.
            const OqaBase* f = wave.server->lookupObject(flightUids[k]);
            // A waiting flight hangs under the queue's reserve; its parent becomes the queue
            // itself on release. That change of parent is the signal.
            if (flightOut[k] < 0 && f && f->getParentObject() == b.queue) flightOut[k] = frame;
            if (k < 3 && flightGone[k] < 0 && flightOut[k] >= 0 && !f) flightGone[k] = frame;
        }
        for (auto& flight : tracks)
            for (Track& t : flight) {
                // Null once the chick is gone, which the last check of this loop body turns into
                // the gone frame.
                const Enemy* chick = GameRig::twin<Enemy>(wave.server, t.uid);
                const OqaBase* holder = chick ? chick->getParentObject() : nullptr;
                // The same signal as for flights: the parent is a GroupDelay only after the chick
                // has left that group's reserve.
                const bool bOut = holder && dynamic_cast<const GroupDelay*>(holder);
                if (t.out < 0 && bOut) {
                    t.out = frame;
                } else if (t.out >= 0 && chick && frame == t.out + 1) {
                    t.first = chick->navigator->position;
                } else if (t.out >= 0 && chick && frame == t.out + 29) {
                    t.before = chick->navigator->position;
                } else if (t.out >= 0 && chick && frame == t.out + 30) {
                    const Vector& at = chick->navigator->position;
                    // The direction between two neighbouring frames stands in for the tangent of
                    // the curve. It is a short chord, hence the tolerance of 0.1 rad when it is
                    // compared with the heading.
                    t.way = std::atan2(at.y - t.before.y, at.x - t.before.x);
                    t.heading = chick->navigator->heading;
                }
                if (t.out >= 0 && !chick && t.gone < 0) t.gone = frame;
            }
        if (frame == 150)
            for (int i = 0; i < 3; ++i) {
                // Dropped 228 units in 2.28 s: in its place.
                EXPECT_NEAR(b.turrets[i]->navigator->position.x, kTurretX[i], 0.01f) << i;
                EXPECT_NEAR(b.turrets[i]->navigator->position.y, 84.0f, 0.01f) << i;
            }
    }
    // Turret i first aims at 1 + i seconds, so turrets 0 and 1 start before their 2.28 s drop is
    // over. The tolerance is one frame of 0.02 s plus a little for rounding.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(aimFrame[i] * GameRig::FRAME, 1.0 + i, 0.021) << "turret " << i;
    for (int w5 = 0; w5 < 2; ++w5) {
        SCOPED_TRACE(testing::Message() << "flight " << w5 + 1);
        ASSERT_GE(flightOut[w5 + 1], 0);
        for (size_t n = 0; n < 16; ++n) {
            SCOPED_TRACE(n);
            const Track& t = tracks[w5][n];
            const size_t s = n / 4, c = n % 4;
            // Both must be known before they are subtracted, or the -1 would pass as a frame
            // number.
            ASSERT_GE(t.out, 0);
            ASSERT_GE(t.gone, 0);
            // Each 0.3-s wait ends in a whole frame: up to a frame late per chick.
            EXPECT_NEAR((t.out - flightOut[w5 + 1]) * GameRig::FRAME, kStreamStarts[s] + 0.3 * c,
                        0.021 + GameRig::FRAME * static_cast<double>(c));
            // Odd flights from the right end, even ones from the left, in 4 s.
            EXPECT_NEAR(t.first.x, w5 == 0 ? 440.0f : -440.0f, 16.0f);
            EXPECT_NEAR(t.first.y, 84.0f, 16.0f);
            // The whole path at 0.25 a second, counted from leaving the reserve to removal.
            EXPECT_NEAR((t.gone - t.out) * GameRig::FRAME, 4.0, 0.05);
            // Facing the way it moves.
            EXPECT_NEAR(std::remainder(t.heading - t.way, 6.2831853f), 0.0f, 0.1f);
        }
    }
    // The next flight only once the last chick of the one before is gone.
    for (int k = 0; k < 3; ++k) {
        ASSERT_GE(flightGone[k], 0);
        EXPECT_GE(flightOut[k + 1], flightGone[k]) << k;
        // At most 3 frames, or 0.06 s, may pass between the end of one flight and the release of
        // the next.
        EXPECT_LE(flightOut[k + 1], flightGone[k] + 3) << k;
    }
    // Chicks removed at the end of their path do not count as kills, although two of the flights
    // were watched from start to end.
    EXPECT_EQ(gs->getAwards().waveStats.enemiesKilled.get(), 0);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(Wave3ChaingunWeave, TheCleanSweepPaysForEveryKillOnlyWhenEveryChickWasShot) {
    struct Case {
        bool bSpareOne;
        int kills;
        bool bPaid;
        // What the end frame added to the server's scores: 2000 either way,
        // and with the clean sweep 150 for each of its 83 kills (12450).
        int32_t endPoints;
    };
    // 83 kills are the 80 chicks and the 3 turrets. With one chick spared the 82 kills earn no
    // share of the bonus, not a smaller one.
    const Case cases[] = {{false, 83, true, 14450}, {true, 82, false, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bSpareOne ? "one chick left" : "every chick shot");
        WaveHarness wave(62);
        ASSERT_TRUE(wave.build());
        const WeaveBuilt b = findWeave(wave.serverController());
        // Checked first because the spared chick is taken from flight index 3.
        ASSERT_EQ(b.chicks.size(), 5u);
        // The last chick of flight 3's last stream flies on to its end.
        if (c.bSpareOne) wave.spared.insert(b.chicks[3][3][3]->objectUID);
        int32_t before = 0;
        bool bEnded = false;
        for (int frame = 0; frame < 4000 && !bEnded; ++frame) {
            // Taken anew before each frame, so after the loop it is the score just before the end
            // frame. The points for the kills in earlier frames therefore drop out of the
            // difference.
            before = wave.serverScore();
            bEnded = wave.killUntilEnd(1);
        }
        ASSERT_TRUE(bEnded);
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_EQ(wave.bCleanSweepPaid, c.bPaid);
        EXPECT_EQ(wave.serverScore() - before, c.endPoints);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
        // The spared chick must be gone as well: the wave ends only with nothing left in the
        // server's layers.
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    }
}
