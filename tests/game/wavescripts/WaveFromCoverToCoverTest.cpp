// The cover wave (index 87) played in the wave harness: three curved rows
// of barriers on each side fly onto their paths from above the top edge;
// forty attackers, sixteen at a time, loiter on one side and dash to the
// other; the barriers leave once the last attacker is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A2.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierBase.h"
#include "game/enemies/Chick.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"
#include "support/GameRig.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Borrowed pointers into the server's object tree, gathered straight after the build. They own
// nothing, so anything that must outlive shooting is looked up again by objectUID instead.
struct CoverBuilt {
    std::vector<HelperBezierPath*> paths;
    // Per path (left rows 0-2, then right), its segments in creation order.
    std::vector<std::vector<BarrierBase*>> rows;
    GroupFirstN* queue = nullptr;
    // Out, then waiting, in creation order at the build.
    std::vector<Enemy*> attackers;
};

// Relies on the child order of the enemy layer: six runs of segments, then the queue. If that
// layout does not hold, the result comes back partly filled, with a null queue and no attackers,
// so callers assert on sizes before indexing.
CoverBuilt findCover(GameController* gc) {
    CoverBuilt b;
    b.paths = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    size_t i = 0;
    for (const size_t n : {6u, 8u, 10u, 6u, 8u, 10u}) {
        b.rows.emplace_back();
        // A child that is not a barrier still uses up its place in the run, so the row comes out
        // short and the row size check fails, while later rows stay aligned.
        for (size_t k = 0; k < n && i < top.size(); ++k, ++i)
            if (auto* segment = dynamic_cast<BarrierBase*>(top[i])) b.rows.back().push_back(segment);
    }
    // After 6 + 8 + 10 on each side, i is 48, and the queue has to be the 49th and last child. One
    // child more or less leaves the queue null.
    if (i + 1 != top.size() || !(b.queue = dynamic_cast<GroupFirstN*>(top[i]))) return b;
    // Takes the queue's children together with its reserve: 16 already out and 24 waiting give the
    // 40 that the tests expect.
    for (OqaBase* m : WaveTree::members(b.queue, b.queue->pReserve.get())) b.attackers.push_back(static_cast<Enemy*>(m));
    return b;
}

// c a chick, C a chicken, P a pilot, M an armoured chicken.
char coverLetter(const Enemy* e) {
    // The special kinds come before Razizor because they pass that cast as well; asked first, it
    // would answer C for pilots and armoured chickens.
    if (dynamic_cast<const RazizorPilot*>(e)) return 'P';
    if (dynamic_cast<const RazizorMetal*>(e)) return 'M';
    if (dynamic_cast<const Razizor*>(e)) return 'C';
    if (dynamic_cast<const Chick*>(e)) return 'c';
    // This letter is in no expected string, so an unforeseen kind fails the comparison of the
    // order.
    return '?';
}

// Shelter is renewed before every single step, not once for the whole run.
void coverStepSheltered(WaveHarness& wave, int frames) {
    for (int i = 0; i < frames; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
    }
}

// One row of a bank on the left at zoom 1.0; the right bank mirrors x.
struct CoverRow {
    // A row starts on the side edge at height startY with a level arm pointing inwards, and ends
    // on the top edge at endX with an upright arm. Row 0 on the left runs from (-400, -144) with
    // arm (200, 0) to (-200, 240) with arm (0, 150).
    float startY, endX, startArm, endArm;
    uint32_t classID;
    int segments;
};

// Each further row starts 36 lower, ends 80 nearer the centre, has arms 20 longer and holds two
// more segments. The segment counts must match the run lengths in findCover, which cuts the layer
// up by them.
const CoverRow kCoverRows[3] = {
    {-144.0f, 200.0f, 200.0f, 150.0f, 0xa6f0d830, 6},
    {-180.0f, 120.0f, 220.0f, 170.0f, 0xa6f0d82f, 8},
    {-216.0f, 40.0f, 240.0f, 190.0f, 0xa6f0d82e, 10},
};

}  // namespace

// Nothing is stepped here, so positions are not looked at: the test reads paths, commands and
// settings as the build leaves them on the server.
TEST(WaveFromCoverToCover, BuildsTwoMirroredBanksOfThreeRowsAndFortyAttackersSixteenAtATime) {
    WaveHarness wave(87);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRuntimeClass()->classID, 0x8f12d228u);
    EXPECT_FALSE(w->bCleanSweep);
    EXPECT_EQ(w->zoom, 1.0f);
    const CoverBuilt b = findCover(wave.serverController());
    ASSERT_EQ(b.paths.size(), 6u);
    ASSERT_EQ(b.rows.size(), 6u);
    for (int p = 0; p < 6; ++p) {
        SCOPED_TRACE(p);
        // The six paths are split into side and row: p = 4 gives s = 1 and r = 1, the middle row
        // of the right bank with 8 segments.
        const int s = p / 3, r = p % 3;
        const float sigma = s == 0 ? -1.0f : 1.0f;
        const CoverRow& row = kCoverRows[r];
        const HelperBezierPath* path = b.paths[p];
        EXPECT_EQ(path->style, 0);
        EXPECT_EQ(path->phaseRate, 0.0f);
        EXPECT_EQ(path->headingOffset, 0.0f);
        EXPECT_FALSE(path->bLooping);
        ASSERT_EQ(path->path.getSegmentCount(), 1);
        Vector from, fromArm, to, toArm;
        path->path.getKnot(0, &from, &fromArm);
        path->path.getKnot(1, &to, &toArm);
        EXPECT_EQ(from, Vector(sigma * 400.0f, row.startY, 0.0f));
        // The sign is opposite to that of the start point, so the arm points into the field: on
        // the left sigma is -1 and the arm is +200. The end arm below is upright and therefore the
        // same on both sides.
        EXPECT_EQ(fromArm, Vector(-sigma * row.startArm, 0.0f, 0.0f));
        EXPECT_EQ(to, Vector(sigma * row.endX, 240.0f, 0.0f));
        EXPECT_EQ(toArm, Vector(0.0f, row.endArm, 0.0f));
        ASSERT_EQ(static_cast<int>(b.rows[p].size()), row.segments);
        for (int i = 0; i < row.segments; ++i) {
            SCOPED_TRACE(i);
            const BarrierBase* segment = b.rows[p][i];
            EXPECT_EQ(segment->getRuntimeClass()->classID, row.classID);
            EXPECT_EQ(segment->anchor.get(), nullptr);
            EXPECT_FLOAT_EQ(segment->bendAngle, 0.19634955f);
            EXPECT_FLOAT_EQ(segment->angleOffset, sigma * 1.5707964f);
            // These two flags belong together: the segments must not keep the wave from ending,
            // and they go when it does. The last test watches both effects.
            EXPECT_TRUE(segment->bLeavesAtWaveEnd);
            EXPECT_FALSE(segment->bBlocksWaveEnd);
            const auto* place = WaveTree::command<NavPathPosition>(segment->navigator.get());
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->pPath.get(), path);
            // Dividing by one less than the count puts a segment on each end of the path. A row of
            // 6 stands at 0, 0.2, 0.4, 0.6, 0.8 and 1.
            EXPECT_FLOAT_EQ(place->fraction, static_cast<float>(i) / static_cast<float>(row.segments - 1));
            EXPECT_EQ(place->influenceInterpolation, 3);
            // At 0.5 a second the blend onto the path takes 1 / 0.5 = 2 s, the time the next test
            // allows for settling.
            EXPECT_EQ(place->influenceRate, 0.5f);
            EXPECT_EQ(place->pAttachedFormation.get(), nullptr);
        }
    }

    ASSERT_NE(b.queue, nullptr);
    EXPECT_EQ(b.queue->numberN, 16);
    EXPECT_EQ(WaveTree::children(b.queue).size(), 16u);
    ASSERT_EQ(b.attackers.size(), 40u);
    std::string kinds;
    for (int n = 0; n < 40; ++n) {
        SCOPED_TRACE(n);
        Enemy* a = b.attackers[n];
        kinds += coverLetter(a);
        // Attackers come in pairs, u being the pair and v the side. Number 17 is u = 8, v = 1, a
        // chicken starting on the left with bodyFrame 16.
        const int u = n / 2, v = n % 2;
        if (const auto* chicken = dynamic_cast<const Razizor*>(a)) {
            EXPECT_EQ(chicken->bodyFrame, 2 * u);
            // Chicks fill pairs 0 to 7 and skip this block. Pairs 8 to 11 are plain chickens, 12
            // to 15 pilots and 16 to 19 armoured ones, which is where the styles change.
            EXPECT_EQ(chicken->bodyStyle, u < 12 ? 0 : u < 16 ? 1 : 2);
            EXPECT_EQ(chicken->faceStyle, u < 12 ? 0 : u < 16 ? 1 : 3);
            EXPECT_EQ(chicken->lookMode, 2);
        }
        const Navigator* nav = a->navigator.get();
        EXPECT_EQ(nav->orientation, 1);
        EXPECT_EQ(nav->loopMode, 2);
        // Beyond the upper right corner for v = 0, the upper left for v = 1.
        const auto* stand = WaveTree::command<NavStatic>(nav);
        ASSERT_NE(stand, nullptr);
        EXPECT_EQ(stand->targetPosition, Vector(v == 0 ? 440.0f : -440.0f, 276.0f, 0.0f));
        EXPECT_FLOAT_EQ(stand->targetAngle, v * 3.1415927f);
        // Only the curved legs are collected, in program order, so the opening NavStatic does not
        // shift the index used below.
        std::vector<const NavGotoBezierCustom*> legs;
        for (OqaBase* c : WaveTree::children(nav))
            if (const auto* leg = dynamic_cast<const NavGotoBezierCustom*>(c)) legs.push_back(leg);
        ASSERT_EQ(legs.size(), 8u);
        // Box x from the right side for v = 0, the left for v = 1: three
        // loiters, a dash across, three loiters there, a dash back.
        const float near = v == 0 ? 0.75f : -0.75f;
        for (int l = 0; l < 8; ++l) {
            SCOPED_TRACE(l);
            const NavGotoBezierCustom* leg = legs[l];
            // c is the side a leg starts from. For v = 0, legs 0 to 2 stay around 0.75, leg 3 goes
            // to -0.75, legs 4 to 6 stay there and leg 7 returns to 0.75, where leg 0 belongs.
            const float c = l < 4 ? near : -near;
            const bool bDash = l % 4 == 3;
            EXPECT_EQ(leg->bTimeBased, bDash);
            // The number means different things: on a time based dash it is the share of the leg
            // covered per second, so 0.75 gives 4/3 s whatever the distance.
            EXPECT_EQ(leg->speed, bDash ? 0.75f : 100.0f);
            EXPECT_EQ(leg->tangentLength, 100.0f);
            const float x = bDash ? -c : c;
            // Boxes are half a unit wide: around 0.75 they span 0.5 to 1, around -0.75 they span
            // -1 to -0.5.
            EXPECT_FLOAT_EQ(leg->targetBoxA[0], x - 0.25f);
            EXPECT_FLOAT_EQ(leg->targetBoxB[0], x + 0.25f);
            EXPECT_EQ(leg->targetBoxA[1], bDash ? 0.8f : 0.9f);
            EXPECT_EQ(leg->targetBoxB[1], bDash ? 0.5f : -0.25f);
        }
    }
    EXPECT_EQ(kinds, "ccccccccccccccccCCCCCCCCPPPPPPPPMMMMMMMM");
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveFromCoverToCover, SegmentsSettleOnTheirRowsWithinTwoSecondsAndADashTakesFourThirds) {
    WaveHarness wave(87);
    ASSERT_TRUE(wave.build());
    const CoverBuilt b = findCover(wave.serverController());
    ASSERT_EQ(b.rows.size(), 6u);
    ASSERT_EQ(b.attackers.size(), 40u);
    // The first attacker is among the sixteen out at the build, so its program runs from frame 0.
    Enemy* runner = b.attackers[0];
    // The first attacker's legs: the frame a dash became current and the
    // frame it gave way, for the first dash seen.
    const NavCommand* dash = nullptr;
    int dashFrom = -1, dashTo = -1;
    // Called before each step in all three loops, so a dash that starts during the settling is
    // still timed. Once dash is set it is never replaced; the first different current command, of
    // whatever kind, closes the measurement.
    auto watchDash = [&](int frame) {
        const auto* leg = dynamic_cast<const NavGotoBezierCustom*>(runner->navigator->currentCommand.get());
        if (!dash && leg && leg->bTimeBased) {
            dash = leg;
            dashFrom = frame;
        } else if (dash && dashTo < 0 && leg != dash) {
            dashTo = frame;
        }
    };
    // Half-way through the settling, no segment is on its place yet.
    int frame = 0;
    // 50 frames of 0.02 s make one second, half of the blend.
    for (; frame < 50; ++frame) {
        watchDash(frame);
        coverStepSheltered(wave, 1);
    }
    for (size_t p = 0; p < 6; ++p)
        for (size_t i = 0; i < b.rows[p].size(); ++i) {
            const float fraction = static_cast<float>(i) / static_cast<float>(b.rows[p].size() - 1);
            const Vector place = b.paths[p]->evaluateAt(fraction, nullptr);
            const Vector at = b.rows[p][i]->position;
            EXPECT_GT(std::hypot(at.x - place.x, at.y - place.y), 1.0f) << p << " " << i;
        }
    // Stops at 101 frames, one past the 100 that make 2 s, so that the blend is finished when
    // positions are compared.
    for (; frame < 101; ++frame) {
        watchDash(frame);
        coverStepSheltered(wave, 1);
    }
    // On the side edge and the top edge at the row's ends, on the row between.
    const float ends[3][4] = {{400, -144, 200, 240}, {400, -180, 120, 240}, {400, -216, 40, 240}};
    for (size_t p = 0; p < 6; ++p) {
        SCOPED_TRACE(p);
        const float sigma = p < 3 ? -1.0f : 1.0f;
        const std::vector<BarrierBase*>& row = b.rows[p];
        EXPECT_NEAR(row.front()->position.x, sigma * ends[p % 3][0], 1e-2f);
        EXPECT_NEAR(row.front()->position.y, ends[p % 3][1], 1e-2f);
        EXPECT_NEAR(row.back()->position.x, sigma * ends[p % 3][2], 1e-2f);
        EXPECT_NEAR(row.back()->position.y, ends[p % 3][3], 1e-2f);
        for (size_t i = 0; i < row.size(); ++i) {
            // The paths have a phaseRate of 0, so a segment's place depends on its fraction alone
            // and not on the time of the check.
            const Vector place = b.paths[p]->evaluateAt(static_cast<float>(i) / (row.size() - 1), nullptr);
            EXPECT_NEAR(row[i]->position.x, place.x, 1e-2f) << i;
            EXPECT_NEAR(row[i]->position.y, place.y, 1e-2f) << i;
        }
    }
    // The cap of 1500 frames is 30 s; without a finished dash by then the asserts below fail
    // instead of the test hanging.
    for (; frame < 1500 && dashTo < 0; ++frame) {
        watchDash(frame);
        coverStepSheltered(wave, 1);
    }
    ASSERT_GE(dashFrom, 0);
    ASSERT_GE(dashTo, 0);
    // 4/3 s is 66.7 frames, so the tolerance of just over one frame accepts 66 or 67.
    EXPECT_NEAR((dashTo - dashFrom) * GameRig::FRAME, 4.0 / 3.0, 0.021);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

TEST(WaveFromCoverToCover, SixteenAttackAtATimeInOrderThenTheBarriersLeaveUnshotAndTheWaveEnds) {
    WaveHarness wave(87);
    ASSERT_TRUE(wave.build());
    GameController* gs = wave.serverController();
    const CoverBuilt b = findCover(gs);
    ASSERT_NE(b.queue, nullptr);
    // Each frame: what is out of the queue, then one attacker of them shot.
    std::string order;
    // Kept as UIDs because the attackers themselves disappear as they are shot.
    std::vector<int32_t> seen;
    int most = 0, lastKill = -1, frame = 0;
    int32_t scoreAfterKills = 0;
    // Counts by class name over all layers of the server; the three names carry the class IDs of
    // kCoverRows. A class with nothing left may be absent from the map, hence find.
    auto segmentsStanding = [&] {
        const WaveHarness::Counts counts = WaveHarness::countLayers(*wave.server);
        int n = 0;
        for (const char* name : {"_a6f0d82e", "_a6f0d82f", "_a6f0d830"}) {
            const auto it = counts.find(name);
            if (it != counts.end()) n += it->second;
        }
        return n;
    };
    // The queue goes once it is empty.
    const int32_t queueUid = b.queue->objectUID;
    for (; frame < 1500 && segmentsStanding() > 0; ++frame) {
        std::vector<Enemy*> out;
        for (OqaBase* o : WaveTree::children(GameRig::twin<GroupFirstN>(wave.server, queueUid))) {
            auto* e = static_cast<Enemy*>(o);
            // An attacker already shot can still hang in the queue; counting it would push the
            // total past 16 and it could be shot twice.
            if (e->bDestroyRequested) continue;
            out.push_back(e);
            if (std::find(seen.begin(), seen.end(), e->objectUID) == seen.end()) {
                seen.push_back(e->objectUID);
                order += coverLetter(e);
            }
        }
        most = std::max(most, static_cast<int>(out.size()));
        // One shot every second frame, at the first in the queue, so the 40 kills are spread over
        // at least 79 frames and replacements are seen arriving in order.
        if (!out.empty() && frame % 2 == 0) {
            wave.onServer([&] { out.front()->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
            lastKill = frame;
            scoreAfterKills = wave.serverScore();
        }
        // The loop goes on while any segment stands, yet demands all 48, so the whole cover has to
        // vanish within a single step.
        ASSERT_EQ(segmentsStanding(), 48) << frame;
        coverStepSheltered(wave, 1);
        ASSERT_LT(gs->state, GC_WAVEEND) << frame;
    }
    EXPECT_EQ(segmentsStanding(), 0);
    EXPECT_EQ(most, 16);
    EXPECT_EQ(order, "ccccccccccccccccCCCCCCCCPPPPPPPPMMMMMMMM");
    // Together the bounds allow 101 to 109 frames between the last kill and the cover's
    // disappearance.
    EXPECT_GT((frame - lastKill) * GameRig::FRAME, 2.0);
    EXPECT_LT((frame - lastKill) * GameRig::FRAME, 2.2);
    ASSERT_TRUE(wave.playUntilEnd(false, 100));
    // The score was last read right after the final kill, so barriers that leave must add nothing
    // to it.
    EXPECT_EQ(wave.serverScore(), scoreAfterKills);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
    EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
