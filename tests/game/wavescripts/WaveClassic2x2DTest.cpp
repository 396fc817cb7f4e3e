// The rectangle of turning cells at both of its campaign indices, played in
// the wave harness: cells by column and row at the form's zoom, each member
// made, skinned and started from its own entry point, the eight corner
// commands it repeats; the cells turning a quarter turn every 1.5 s with the
// barriers turning along; the barriers leaving about 2 s after the last
// armoured chicken, and only then the wave's end; no clean sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5B2.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Corner offsets of a cell, 42 units out at pi/4 + k pi/2, by k mod 4.
const float kClassic2x2DCorner[4][2] = {
    {29.698485f, 29.698485f}, {-29.698485f, 29.698485f}, {-29.698485f, -29.698485f}, {29.698485f, -29.698485f}};

// What one campaign index should build. The arrays are sized for the larger form; only the first
// columns entries of x and birds and the first rows entries of y count, and the rest stay zero or
// null.
struct Classic2x2DForm {
    int32_t index;
    int32_t variant;
    float zoom;
    int columns, rows;
    float x[6];
    float y[3];
    // Member 0's entry start, right side (the left mirrors x).
    float startX, startY;
    // Class counts over the layers right after the build, compared whole, so an extra class fails
    // as well as a wrong number.
    WaveHarness::Counts built;
    // Birds' and barriers' kinds by column, as "kind frame face look".
    const char* birds[6];
    // Members 2 and 3 of every cell share this one description, whatever their column.
    const char* others;
};

// Four members a cell give 4 * 2 * 4 = 32 and 6 * 3 * 4 = 72 enemies. The second form's start is
// the first one's scaled by its zoom: 440 * 1.25 = 550 and -276 * 1.25 = -345.
const Classic2x2DForm kClassic2x2DForms[] = {
    {1,
     0,
     1.0f,
     4,
     2,
     {-180, -60, 60, 180},
     {144, 24},
     440,
     -276,
     {{"_1fba92f5", 16}, {"_04f73d02", 16}},
     {"chicken 24 face 0 look 1", "chicken 26 face 0 look 1", "chicken 28 face 0 look 1", "chicken 30 face 0 look 1"},
     "chick"},
    {113,
     1,
     1.25f,
     6,
     3,
     {-300, -180, -60, 60, 180, 300},
     {225, 105, -15},
     550,
     -345,
     {{"_d6506f88", 36}, {"_a6f0d850", 36}},
     {"metal 0 face 3 look 1", "metal -4 face 3 look 1", "metal -8 face 3 look 1", "metal -12 face 3 look 1",
      "metal -16 face 3 look 1", "metal -20 face 3 look 1"},
     "barrier 0.75 bend 0 offset 1.5708 leaves"},
};

// Turns a member into one line of text, so a single string comparison covers its type and looks
// and a failure prints what differs. RazizorMetal is tried before Razizor, so a bird that is both
// reads as metal. An unknown type gives "?", which matches no table entry.
std::string describeClassic2x2DMember(Enemy* e) {
    char text[96];
    if (auto* metal = dynamic_cast<RazizorMetal*>(e)) {
        std::snprintf(text, sizeof text, "metal %d face %d look %d", metal->bodyFrame, metal->faceStyle,
                      metal->lookMode);
        // The suffix appears in no expected text, so a wrong body style fails the comparison by
        // itself.
        return std::string(text) + (metal->bodyStyle == Razizor::BODY_METAL ? "" : " wrong style");
    }
    if (auto* chicken = dynamic_cast<Razizor*>(e)) {
        std::snprintf(text, sizeof text, "chicken %d face %d look %d", chicken->bodyFrame, chicken->faceStyle,
                      chicken->lookMode);
        return std::string(text) + (chicken->bodyStyle == Razizor::BODY_ZIGZAG ? "" : " wrong style");
    }
    if (dynamic_cast<Chick*>(e)) return "chick";
    if (auto* barrier = dynamic_cast<Barrier5B2*>(e)) {
        // " leaves" needs both flags: the barrier goes at the wave's end and does not hold that
        // end up. With just one of them set the text falls short of the table's.
        std::snprintf(text, sizeof text, "barrier %g bend %g offset %.4f%s", barrier->scale.x, barrier->bendAngle,
                      barrier->angleOffset, barrier->bLeavesAtWaveEnd && !barrier->bBlocksWaveEnd ? " leaves" : "");
        return std::string(text) + (barrier->anchor.get() || barrier->bAnchored ? " anchored" : "");
    }
    return "?";
}

// Returns a fresh vector in layer order. The tests work out column, row and member from the
// position in it, which holds only while the whole wave is standing.
std::vector<Enemy*> classic2x2DMembers(GameController* gc) {
    return WaveTree::childrenOf<Enemy>(gc->getLayer(LAYER_ENEMIES));
}

}  // namespace

// Checks each form on a wave that is built but not stepped, so the commands are read before play
// has moved anything.
TEST(WaveClassic2x2D, BuildsTheFormsCellsColumnByColumnEachMemberWithItsEntryAndFourCornerSteps) {
    for (const Classic2x2DForm& v : kClassic2x2DForms) {
        SCOPED_TRACE(v.index);
        WaveHarness wave(v.index);
        ASSERT_TRUE(wave.build());
        for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->getRuntimeClass()->classID, 0x47545675u);
            EXPECT_EQ(w->variant, v.variant);
            EXPECT_EQ(w->zoom, v.zoom);
            EXPECT_FALSE(w->bCleanSweep);
        }
        EXPECT_EQ(wave.serverController()->getView().getZoom(), v.zoom);
        EXPECT_EQ(wave.countsAfterBuild, v.built);
        const std::vector<Enemy*> members = classic2x2DMembers(wave.serverController());
        // Must stop the test on a mismatch, since the index arithmetic below would run past the
        // form's tables.
        ASSERT_EQ(members.size(), static_cast<size_t>(v.columns * v.rows * 4));
        for (size_t i = 0; i < members.size(); ++i) {
            // Undoes the build order of columns, then rows, then members. For index 113, i = 41
            // gives c = 41 / 12 = 3, r = 10 % 3 = 1 and q = 1.
            const int c = static_cast<int>(i) / (v.rows * 4), r = static_cast<int>(i) / 4 % v.rows,
                      q = static_cast<int>(i) % 4;
            SCOPED_TRACE(testing::Message() << "cell " << c << "," << r << " member " << q);
            Enemy* e = members[i];
            // Members 0 and 1 are birds in both forms; 2 and 3 are chicks in the first and
            // barriers in the second. Birds hold one heading, while barriers turn with the cell.
            const bool bBird = q < 2 || v.variant == 0;
            EXPECT_EQ(describeClassic2x2DMember(e), q < 2 ? v.birds[c] : v.others);
            const Navigator* navigator = e->navigator.get();
            if (bBird) {
                EXPECT_EQ(navigator->orientation, 1);
            }
            EXPECT_EQ(navigator->loopMode, 2);
            const std::vector<OqaBase*> commands = WaveTree::children(navigator);
            // One entry and four pairs of corner step and rest.
            ASSERT_EQ(commands.size(), 9u);
            // The entry: 3 s for the whole path, cut off after 2.
            const auto* entry = dynamic_cast<const NavGotoBezier*>(commands[0]);
            ASSERT_NE(entry, nullptr);
            EXPECT_TRUE(entry->bTimeBased);
            EXPECT_EQ(entry->speed, 0.3333333432674408f);
            EXPECT_EQ(entry->duration, 2.0);
            ASSERT_EQ(entry->path.getSegmentCount(), 1);
            Vector at, control;
            entry->path.getKnot(0, &at, &control);
            // The left half of the columns enters from the left: c below 2 of 4, or below 3 of 6.
            const float s = c < v.columns / 2 ? -1.0f : 1.0f;
            // Members start in a slanting line, each 50 units further out and 50 lower than the
            // one before. Member 3 at index 1 starts at x 590, y -426 on the right side.
            EXPECT_FLOAT_EQ(at.x, s * (v.startX + 50.0f * q));
            EXPECT_FLOAT_EQ(at.y, v.startY - 50.0f * q);
            EXPECT_EQ(control, Vector(0.0f, 400.0f, 0.0f));
            entry->path.getKnot(1, &at, &control);
            // The path aims at the cell's centre, not at a corner; cut off early, it hands over to
            // the first corner step before getting there.
            EXPECT_EQ(at, Vector(v.x[c], v.y[r], 0.0f));
            EXPECT_EQ(control, Vector(0.0f, 100.0f, 0.0f));
            // Four corner steps counter-clockwise, each 1 s blended on curve
            // 6, then 0.5 s at rest.
            for (int t = 0; t < 4; ++t) {
                SCOPED_TRACE(t);
                const auto* step = dynamic_cast<const NavStatic*>(commands[1 + 2 * t]);
                const auto* rest = dynamic_cast<const NavDelay*>(commands[2 + 2 * t]);
                ASSERT_NE(step, nullptr);
                ASSERT_NE(rest, nullptr);
                // Member q takes corner q first and then the next one counter-clockwise. Member 3
                // visits corners 3, 0, 1, 2, so the four members hold different corners at each
                // step.
                const float* corner = kClassic2x2DCorner[(q + t) % 4];
                EXPECT_NEAR(step->targetPosition.x, v.x[c] + corner[0], 1e-3);
                EXPECT_NEAR(step->targetPosition.y, v.y[r] + corner[1], 1e-3);
                EXPECT_EQ(step->targetPosition.z, 0.0f);
                // A barrier's angle grows with the step, 0, pi/2, pi and 3 pi/2, counted from the
                // step and not from the member's corner.
                EXPECT_FLOAT_EQ(step->targetAngle, bBird ? 1.5707964f : 1.5707964f * t);
                EXPECT_EQ(step->influenceInterpolation, 6);
                EXPECT_EQ(step->influenceRate, 1.0f);
                EXPECT_EQ(step->duration, 1.0);
                EXPECT_EQ(rest->duration, 0.5);
            }
        }
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

namespace {

// remainder brings the difference into -pi to pi, so headings a full turn apart count as equal.
// For 6.2 and 0 the gap is 0.083, not 6.2.
float classic2x2DAngleGap(float a, float b) {
    const float d = std::remainder(a - b, 6.2831853f);
    return std::fabs(d);
}

}  // namespace

// Follows one cell through five steps, one more than a full round, so the last step also proves
// that the corners repeat without the entry being flown again.
TEST(WaveClassic2x2D, MembersRiseFromTheirStartAndTurnTheCellAQuarterTurnEvery1Point5Seconds) {
    for (const Classic2x2DForm& v : kClassic2x2DForms) {
        SCOPED_TRACE(v.index);
        WaveHarness wave(v.index);
        ASSERT_TRUE(wave.build());
        // The last cell: its members from the lower right.
        const std::vector<Enemy*> members = classic2x2DMembers(wave.serverController());
        ASSERT_EQ(members.size(), static_cast<size_t>(v.columns * v.rows * 4));
        const int c = v.columns - 1, r = v.rows - 1;
        std::vector<int32_t> uids;
        // Keeps ids instead of pointers; at() looks the member up anew on each call and the tests
        // assert that it is still there.
        for (int q = 0; q < 4; ++q) uids.push_back(members[members.size() - 4 + q]->objectUID);
        auto at = [&](int q) { return GameRig::twin<Enemy>(wave.server, uids[q]); };
        wave.step();
        for (int q = 0; q < 4; ++q) {
            ASSERT_NE(at(q), nullptr);
            const Vector p = at(q)->navigator->position;
            // Leaving its start straight upwards.
            EXPECT_NEAR(p.x, v.startX + 50.0f * q, 2.0f) << q;
            // One frame is a small part of a 3 s path, so the member must have left its start, but
            // by less than 25 units.
            EXPECT_GT(p.y, v.startY - 50.0f * q) << q;
            EXPECT_LT(p.y, v.startY - 50.0f * q + 25.0f) << q;
        }
        // Mid-rest after step t: 2 s of entry, then 1.5 s a step.
        int frame = 1;
        // At t = 4, 9.25 s into play, (q + 4) % 4 is q again: each member is back at its first
        // corner, and the barriers' t % 4 expects heading 0.
        for (int t = 0; t <= 4; ++t) {
            const int until = static_cast<int>(std::lround((3.25 + 1.5 * t) / GameRig::FRAME));
            // frame runs on across the steps and starts at 1 for the step already played above,
            // since until is counted from the start of play.
            for (; frame < until; ++frame) wave.step();
            for (int q = 0; q < 4; ++q) {
                SCOPED_TRACE(testing::Message() << "step " << t << " member " << q);
                const Enemy* e = at(q);
                ASSERT_NE(e, nullptr);
                const float* corner = kClassic2x2DCorner[(q + t) % 4];
                // Within the quarter unit of the half floats its state travels in.
                EXPECT_NEAR(e->navigator->position.x, v.x[c] + corner[0], 0.26);
                EXPECT_NEAR(e->navigator->position.y, v.y[r] + corner[1], 0.26);
                // Birds keep pi/2; barriers turn a quarter a step.
                const bool bBird = q < 2 || v.variant == 0;
                EXPECT_LT(classic2x2DAngleGap(e->navigator->heading, bBird ? 1.5707964f : 1.5707964f * (t % 4)), 0.01)
                    << e->navigator->heading;
            }
        }
        // Nothing was shot, so the turning alone must not have ended the wave.
        EXPECT_EQ(wave.serverController()->state, GC_PLAY);
    }
}

TEST(WaveClassic2x2D, BarriersLeaveAbout2SecondsAfterTheLastArmouredChickenAndOnlyThenTheWaveEnds) {
    WaveHarness wave(113);
    ASSERT_TRUE(wave.build());
    GameController* gc = wave.serverController();
    // The argument is a typed null pointer that serves only to name the class: decltype(kind) is
    // the pointer type for the cast. Enemies already marked for destruction are left out, so the
    // count drops as soon as they are marked.
    auto count = [&](auto* kind) {
        int n = 0;
        for (Enemy* e : classic2x2DMembers(gc))
            if (dynamic_cast<decltype(kind)>(e) && !e->bDestroyRequested) ++n;
        return n;
    };
    // A second of play with every enemy standing, then the chickens shot.
    for (int i = 0; i < 50; ++i) {
        WaveHarness::shelterShips(gc);
        wave.step();
    }
    EXPECT_EQ(count(static_cast<RazizorMetal*>(nullptr)), 36);
    EXPECT_EQ(count(static_cast<Barrier5B2*>(nullptr)), 36);
    // The loop runs over a vector made beforehand, so changes to the layer during the shooting do
    // not alter what it visits.
    wave.onServer([&] {
        for (Enemy* e : classic2x2DMembers(gc))
            if (dynamic_cast<RazizorMetal*>(e)) e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
    });
    int birdsGone = -1, barriersGone = -1, ended = -1;
    // Stops at the wave's end or after 400 frames, 8 s; an event that never came leaves its -1 for
    // the assertions below.
    for (int frame = 0; frame < 400 && ended < 0; ++frame) {
        WaveHarness::shelterShips(gc);
        wave.step();
        if (birdsGone < 0 && count(static_cast<RazizorMetal*>(nullptr)) == 0) birdsGone = frame;
        if (barriersGone < 0 && count(static_cast<Barrier5B2*>(nullptr)) == 0) barriersGone = frame;
        // Tested after barriersGone is updated, so the wave may end in the very frame the last
        // barrier goes, but not in an earlier one.
        if (barriersGone < 0 && gc->state != GC_PLAY) ADD_FAILURE() << "the wave ended before its barriers left";
        // Compares with >= so that a state beyond GC_WAVEEND also counts as the end.
        if (gc->state >= GC_WAVEEND) ended = frame;
    }
    ASSERT_GE(birdsGone, 0);
    ASSERT_GE(barriersGone, 0);
    ASSERT_GE(ended, 0);
    // At 50 frames a second the barriers go more than 100 but fewer than 115 frames after the last
    // chicken.
    EXPECT_GT((barriersGone - birdsGone) * GameRig::FRAME, 2.0);
    EXPECT_LT((barriersGone - birdsGone) * GameRig::FRAME, 2.3);
    EXPECT_GE(ended, barriersGone);
    // Nothing else holds the wave up once the barriers are gone, so it has to end within a tenth
    // of a second.
    EXPECT_LE(ended - barriersGone, 5);
    // Barriers vanish: not counted, not killed.
    EXPECT_EQ(gc->getAwards().waveStats.enemiesKilled.get(), 36);
}

TEST(WaveClassic2x2D, EveryBirdShotAsItAppearsEndsTheWaveWithoutACleanSweepAndThePeersAgree) {
    struct Case {
        int32_t index;
        int kills;
    };
    // At index 1 all 32 members have to be shot. At 113 the 36 barriers leave by themselves, so
    // just the 36 chickens are kills.
    for (const Case& c : {Case{1, 32}, Case{113, 36}}) {
        SCOPED_TRACE(c.index);
        WaveHarness wave(c.index);
        ASSERT_TRUE(wave.build());
        ASSERT_TRUE(wave.killUntilEnd());
        EXPECT_EQ(wave.kills, c.kills);
        EXPECT_FALSE(wave.bCleanSweepPaid);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
        // After the build, each frame of kills and the end.
        EXPECT_GE(wave.treeChecks, 2);
        // Both peers must end with empty layers; leftovers on the client alone would mean that a
        // removal did not reach it.
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(WaveHarness::countLayers(*wave.client).empty());
    }
}
