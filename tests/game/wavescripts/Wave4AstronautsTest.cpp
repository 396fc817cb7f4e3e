// The astronauts' wave played in the wave harness: four astronauts on one
// closed loop a quarter apart, two rows of eight chicks on mirrored arches.
#include <gtest/gtest.h>

#include <vector>

#include "game/controller/GameController.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Chick.h"
#include "game/enemies/GroupDelay.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Checks one wave from two sides: first the objects and numbers as they stand right after the
// build, then the motion while frames pass. findAstronauts sorts the server's helper and enemy
// layers into lists, and both tests rely on their order: path 0 is the loop, paths 1 and 2 are the
// arches of rows 0 and 1, and astronaut j holds fraction j / 4. The pointers are raw and gathered
// once, so the play test shoots nothing while it uses them.
struct AstronautsBuilt {
    std::vector<HelperBezierPath*> paths;
    std::vector<Astronaut*> astronauts;
    std::vector<GroupDelay*> rows;
    // Per row its chicks, out first, then waiting.
    std::vector<std::vector<Chick*>> chicks;
};

AstronautsBuilt findAstronauts(GameController* gc) {
    AstronautsBuilt b;
    b.paths = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    const OqaBase* enemies = gc->getLayer(LAYER_ENEMIES);
    b.astronauts = WaveTree::childrenOf<Astronaut>(enemies);
    b.rows = WaveTree::childrenOf<GroupDelay>(enemies);
    for (GroupDelay* row : b.rows) {
        // A list is opened for the row before its members are read, so chicks[k] belongs to
        // rows[k] even for a row without members.
        b.chicks.emplace_back();
        // The reserve is read along with the children because right after the build only the first
        // chick is out. A member that is no Chick becomes a null entry, which keeps the later
        // indices right.
        for (OqaBase* c : WaveTree::members(row, row->pReserve.get()))
            b.chicks.back().push_back(dynamic_cast<Chick*>(c));
    }
    return b;
}

struct AstronautKnot {
    float x, y, cx, cy;
};

// Compares as many knots as the list holds and doesn't look at the path's own length. The loop and
// the arches therefore have their segment count asserted first: four knots closed give 4 segments,
// three knots left open give 2.
void expectAstronautKnots(const BezierPath& path, const std::vector<AstronautKnot>& knots) {
    for (size_t i = 0; i < knots.size(); ++i) {
        Vector at, control;
        path.getKnot(static_cast<int32_t>(i), &at, &control);
        EXPECT_FLOAT_EQ(at.x, knots[i].x) << "knot " << i;
        EXPECT_FLOAT_EQ(at.y, knots[i].y) << "knot " << i;
        EXPECT_FLOAT_EQ(control.x, knots[i].cx) << "knot " << i;
        EXPECT_FLOAT_EQ(control.y, knots[i].cy) << "knot " << i;
        EXPECT_EQ(at.z, 0.0f);
    }
}

// Per row: its arch's knots, heading offset and the chicks' fly-in.
struct AstronautRowCase {
    std::vector<AstronautKnot> arch;
    float headingOffset;
    // One start for the whole row: chick m flies from (flyInX, 276) to (flyInEnds[m], y), so chick
    // 2 of row 0 goes from (-200, 276) to (200, -60).
    float flyInX;
    float flyInEnds[8];
    float y;
};

// Row 1 is row 0 with the signs of x and of the heading offset turned round, and set 24 higher:
// -110 becomes -86, -10 becomes 14, and the fly-in height -60 becomes -36. A change to one row
// needs its counterpart in the other.
const AstronautRowCase kAstronautRows[2] = {
    {{{440, -110, -200, 0}, {0, -10, -200, 0}, {-440, -110, -200, 0}},
     1.5707964f,
     -200,
     {400, 300, 200, 100, 0, -100, -200, -300},
     -60},
    {{{-440, -86, 200, 0}, {0, 14, 200, 0}, {440, -86, 200, 0}},
     -1.5707964f,
     200,
     {-400, -300, -200, -100, 0, 100, 200, 300},
     -36},
};

const float kAstronautEntryX[4] = {-200, -100, 0, 100};

}  // namespace

TEST(Wave4Astronauts, BuildsALoopOfFourAstronautsAndTwoArchesOfEightChicksAndEndsWhenAllAreShot) {
    WaveHarness wave(41);
    ASSERT_TRUE(wave.build());
    const Wave* w = wave.serverWave();
    ASSERT_NE(w, nullptr);
    // The class is recognised by its runtime ID, so the test works through the base Wave and needs
    // no header of the wave's own class.
    EXPECT_EQ(w->getRuntimeClass()->classID, 0xa806a45bu);
    EXPECT_FALSE(w->bCleanSweep);
    const AstronautsBuilt b = findAstronauts(wave.serverController());
    ASSERT_EQ(b.paths.size(), 3u);
    const HelperBezierPath* loop = b.paths[0];
    EXPECT_EQ(loop->style, 2);
    // 0.03125 is 1/32 of a lap per second, hence 32 s a lap. It has an exact binary form, so plain
    // equality will do, unlike the 1/3 further down.
    EXPECT_EQ(loop->phaseRate, 0.03125f);
    EXPECT_EQ(loop->headingOffset, 0.0f);
    ASSERT_EQ(loop->path.getSegmentCount(), 4);
    expectAstronautKnots(loop->path,
                         {{200, 192, 200, -200}, {200, 96, -200, -200}, {-200, 96, -200, 200}, {-200, 192, 200, 200}});

    ASSERT_EQ(b.astronauts.size(), 4u);
    for (size_t j = 0; j < 4; ++j) {
        SCOPED_TRACE(testing::Message() << "astronaut " << j);
        const Navigator* nav = b.astronauts[j]->navigator.get();
        EXPECT_EQ(nav->orientation, 1);
        const NavGotoBezier* entry = WaveTree::command<NavGotoBezier>(nav);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->bTimeBased);
        EXPECT_FLOAT_EQ(entry->speed, 1.0f / 3.0f);
        EXPECT_EQ(entry->duration, 0.1);
        // The four entries differ only in their start x and share the end knot (0, 0). What
        // spreads the astronauts round the loop is the fraction of the path position below.
        expectAstronautKnots(entry->path, {{kAstronautEntryX[j], 312, 0, -100}, {0, 0, 0, -1}});
        const NavPathPosition* station = WaveTree::command<NavPathPosition>(nav);
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(station->pPath.get(), loop);
        EXPECT_EQ(station->fraction, 0.25f * static_cast<float>(j));
        EXPECT_EQ(station->influenceInterpolation, 6);
        // A rate of 0.25 per second makes the glide onto the loop last 4 s, which the play test
        // must wait out before it looks at positions.
        EXPECT_EQ(station->influenceRate, 0.25f);
    }

    ASSERT_EQ(b.rows.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testing::Message() << "row " << k);
        // Path 0 is the loop, so row k's arch is one further on.
        const HelperBezierPath* arch = b.paths[k + 1];
        EXPECT_EQ(arch->style, 0);
        EXPECT_EQ(arch->phaseRate, 0.03125f);
        EXPECT_FLOAT_EQ(arch->headingOffset, kAstronautRows[k].headingOffset);
        EXPECT_TRUE(arch->bLooping);
        ASSERT_EQ(arch->path.getSegmentCount(), 2);
        expectAstronautKnots(arch->path, kAstronautRows[k].arch);
        const GroupDelay* row = b.rows[k];
        EXPECT_EQ(row->batchCount, 1);
        EXPECT_FALSE(row->bForceSpawnIfEmpty);
        EXPECT_EQ(row->separationDelayMin, 0.1);
        EXPECT_EQ(row->separationDelayMax, 0.1);
        ASSERT_EQ(b.chicks[k].size(), 8u);
        for (size_t m = 0; m < 8; ++m) {
            SCOPED_TRACE(testing::Message() << "chick " << m);
            ASSERT_NE(b.chicks[k][m], nullptr);
            const Navigator* nav = b.chicks[k][m]->navigator.get();
            EXPECT_EQ(nav->orientation, 1);
            const NavGotoBezier* flyIn = WaveTree::command<NavGotoBezier>(nav);
            ASSERT_NE(flyIn, nullptr);
            EXPECT_TRUE(flyIn->bTimeBased);
            EXPECT_FLOAT_EQ(flyIn->speed, 1.0f / 3.0f);
            EXPECT_EQ(flyIn->duration, 2.0);
            expectAstronautKnots(flyIn->path, {{kAstronautRows[k].flyInX, 276, 0, -100},
                                               {kAstronautRows[k].flyInEnds[m], kAstronautRows[k].y, 0, -100}});
            const NavPathPosition* station = WaveTree::command<NavPathPosition>(nav);
            ASSERT_NE(station, nullptr);
            EXPECT_EQ(station->pPath.get(), arch);
            // Eighths of the arch: chick 0 sits at 0 and chick 7 at 0.875, so on the looping path
            // the gap from the last back to the first equals the others.
            EXPECT_EQ(station->fraction, 0.125f * static_cast<float>(m));
            EXPECT_EQ(station->influenceInterpolation, 2);
            EXPECT_EQ(station->influenceRate, 1.0f);
        }
    }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;

    ASSERT_TRUE(wave.killUntilEnd(600));
    // 4 astronauts and 2 rows of 8 chicks make 20, so a bird lost on the way or one too many shows
    // here.
    EXPECT_EQ(wave.kills, 20);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
}

TEST(Wave4AstronautsPlay, ChicksComeATenthApartAndTheAstronautsLapTheLoopInThirtyTwoSecondsAQuarterApart) {
    WaveHarness wave(41);
    ASSERT_TRUE(wave.build());
    const AstronautsBuilt b = findAstronauts(wave.serverController());
    ASSERT_EQ(b.chicks.size(), 2u);
    ASSERT_EQ(b.astronauts.size(), 4u);
    GameController* gc = wave.serverController();
    // Release frames counted from the build (0: out with the build); the
    // frames at which the loop's phase first reaches 0.1875 and 0.4375.
    std::vector<std::vector<int>> released(2, std::vector<int>(8, -1));
    const HelperBezierPath* loop = b.paths[0];
    // -1 means not reached yet. At 1/32 lap a second the two phases come at about 6 s and 14 s,
    // inside the 800 frames (16 s) the loop allows.
    int first = -1, second = -1;
    std::vector<Vector> atFirst, atSecond;
    for (int frame = 0; frame <= 800 && second < 0; ++frame) {
        for (size_t k = 0; k < 2; ++k)
            for (size_t m = 0; m < 8; ++m)
                if (released[k][m] < 0 && b.chicks[k][m]->getParentObject() == b.rows[k]) released[k][m] = frame;
        // The positions are copied in the frame of the crossing, before the next step moves the
        // astronauts on.
        if (first < 0 && loop->phase >= 0.1875f) {
            first = frame;
            for (const Astronaut* a : b.astronauts) atFirst.push_back(a->navigator->position);
        } else if (first >= 0 && loop->phase >= 0.4375f) {
            second = frame;
            for (const Astronaut* a : b.astronauts) atSecond.push_back(a->navigator->position);
        }
        WaveHarness::shelterShips(gc);
        wave.step();
    }
    // The first of each row with the build, then one every 0.1 s (rounded up
    // to whole frames).
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(released[k][0], 0) << k;
        for (size_t m = 1; m < 8; ++m) {
            SCOPED_TRACE(testing::Message() << "row " << k << " chick " << m);
            ASSERT_GE(released[k][m], 0);
            const double gap = (released[k][m] - released[k][m - 1]) * GameRig::FRAME;
            // With frames of 0.02 s a gap of 0.1 s is five frames, or six when the timer runs over
            // a frame's end. The 1e-9 only absorbs rounding in the product.
            EXPECT_GE(gap, 0.1 - 1e-9);
            EXPECT_LE(gap, 0.12 + 1e-9);
        }
    }
    // A quarter of the loop takes 8 s.
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Each crossing is noticed up to a frame late, so the difference may be off by one frame of
    // 0.02 s.
    EXPECT_NEAR((second - first) * GameRig::FRAME, 8.0, 0.021);
    // At 0.1875 of a lap, well after the 4 s glide, each astronaut is on
    // its own side of the rectangle: 0 on the right, then clockwise.
    struct Side {
        // On a vertical side x is fixed at the value below and y runs; on a horizontal one it is
        // the other way round.
        bool bVertical;
        float at;
    };
    const Side sides[4] = {{true, 200}, {false, 96}, {true, -200}, {false, 192}};
    for (size_t j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        const Vector& p = atFirst[j];
        const Side& side = sides[j];
        EXPECT_NEAR(side.bVertical ? p.x : p.y, side.at, 0.01f);
        // The running coordinate must lie strictly between the corners: y within 96 to 192 on the
        // vertical sides, x within -200 to 200 on the others.
        EXPECT_GT(side.bVertical ? p.y : p.x, side.bVertical ? 96.0f : -200.0f);
        EXPECT_LT(side.bVertical ? p.y : p.x, side.bVertical ? 192.0f : 200.0f);
        // A quarter lap on, each is where the one ahead was (within a frame).
        EXPECT_NEAR(atSecond[j].x, atFirst[(j + 1) % 4].x, 1.0f);
        EXPECT_NEAR(atSecond[j].y, atFirst[(j + 1) % 4].y, 1.0f);
    }
    // Opposite astronauts mirror each other through (0, 144).
    for (const std::vector<Vector>* four : {&atFirst, &atSecond})
        for (size_t j = 0; j < 2; ++j) {
            EXPECT_NEAR(((*four)[j].x + (*four)[j + 2].x) / 2.0f, 0.0f, 0.01f) << j;
            EXPECT_NEAR(((*four)[j].y + (*four)[j + 2].y) / 2.0f, 144.0f, 0.01f) << j;
        }
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
