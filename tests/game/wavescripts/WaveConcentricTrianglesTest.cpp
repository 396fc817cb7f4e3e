// The concentric-triangles wave at its campaign index, played in the wave
// harness: six closed triangle paths round one centre, one row queue of 32
// rows whose birds go onto the triangles every (6 - j)th row, each bird's
// 2-s swoop from above a top corner and its endless 16-s laps, neighbouring
// triangles run in opposite ways; no clean sweep offered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Pointers into the server's tree, which the harness's game holds. The members past the point
// where the tree differs from the expected shape stay null or empty, so a test must check them
// before use.
struct TrianglesBuilt {
    std::vector<HelperBezierPath*> paths;
    GroupFirstN* queue = nullptr;
    GroupDelay* rows = nullptr;
    // Per row, its birds in creation order.
    std::vector<std::vector<Enemy*>> birds;
};

// Walks down from the enemy layer: one queue, in it one group of rows, in that the rows with their
// birds. It returns early with what it has found as soon as a level is not as expected.
TrianglesBuilt findTriangles(GameController* gc) {
    TrianglesBuilt b;
    b.paths = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    const std::vector<OqaBase*> top = WaveTree::children(gc->getLayer(LAYER_ENEMIES));
    // The cast is stored inside the condition, so a top object of another type leaves queue null
    // and stops the walk.
    if (top.size() != 1 || !(b.queue = dynamic_cast<GroupFirstN*>(top[0]))) return b;
    const std::vector<OqaBase*> queued = WaveTree::members(b.queue, b.queue->pReserve.get());
    if (queued.size() != 1 || !(b.rows = dynamic_cast<GroupDelay*>(queued[0]))) return b;
    // Rows still waiting in the reserve are included, which is what lets the tests see all 32
    // before any time has passed.
    for (OqaBase* row : WaveTree::members(b.rows, b.rows->pReserve.get())) {
        // A row gets its slot before its birds are read, so an empty row would still count and the
        // index stays the row number.
        b.birds.emplace_back();
        for (OqaBase* bird : WaveTree::children(row)) b.birds.back().push_back(static_cast<Enemy*>(bird));
    }
    return b;
}

// Finds a bird's triangle by identity: the path its lap command points to is compared with the
// helper paths in layer order, innermost first. Gives -1 when the bird has no lap command or
// follows some other path.
int trianglesPathIndex(const TrianglesBuilt& b, const Enemy* bird) {
    const NavFollowPath* lap = WaveTree::command<NavFollowPath>(bird->navigator.get());
    for (size_t i = 0; lap && i < b.paths.size(); ++i)
        if (b.paths[i] == lap->pPath.get()) return static_cast<int>(i);
    return -1;
}

// "metal 10 face 3 look 2": the kind with its skin.
std::string describeTrianglesBird(Enemy* bird) {
    char text[64];
    // Metal and pilot are tried before the plain Razizor. The build test reads both through
    // Razizor pointers, so the last cast would accept them too and give them the wrong name.
    if (auto* metal = dynamic_cast<RazizorMetal*>(bird)) {
        std::snprintf(text, sizeof text, "metal %d face %d look %d", metal->bodyFrame, metal->faceStyle,
                      metal->lookMode);
        // A mismatch of style is appended to the text, so the caller's single string comparison
        // fails and shows the reason.
        return std::string(text) + (metal->bodyStyle != Razizor::BODY_METAL ? " wrong style" : "");
    }
    if (auto* pilot = dynamic_cast<RazizorPilot*>(bird)) {
        std::snprintf(text, sizeof text, "pilot %d face %d look %d", pilot->bodyFrame, pilot->faceStyle,
                      pilot->lookMode);
        return std::string(text) + (pilot->bodyStyle != Razizor::BODY_PILOT ? " wrong style" : "");
    }
    if (auto* chicken = dynamic_cast<Razizor*>(bird)) {
        // The face is not printed for a chicken; a face other than 0 shows up as the suffix below.
        std::snprintf(text, sizeof text, "chicken %d look %d", chicken->bodyFrame, chicken->lookMode);
        return std::string(text) +
               (chicken->bodyStyle != Razizor::BODY_ZIGZAG || chicken->faceStyle != 0 ? " wrong skin" : "");
    }
    return dynamic_cast<Chick*>(bird) ? "chick" : "?";
}

// Per triangle: radius, the right corner, the three control offsets, the
// entry's start and aim (zoom 1).
struct TriangleRow {
    // The corner and control columns follow from r. For r = 100 the right corner is (86.6, 50 +
    // 50), pull is r / 3 = 33.3, halfPull is -r / 6 = -16.7 and slantPull is 33.3 * 0.866 = 28.9.
    // All three control offsets are thus r / 3 long, each turned a third of a circle from the one
    // before.
    float r;
    float rightX, cornerY;
    float pull, halfPull, slantPull;
    // Even triangles enter from the left, odd ones from the right, and each pair moves 50 further
    // out and 50 lower: triangles 2 and 3 start at x = -490 and 490, y = 426, and aim at x = -50
    // and 50, y = 150.
    float startX, startY, aimX, aimY;
};

// Indexed by the path's place in the layer, the number that trianglesPathIndex returns.
const TriangleRow kTriangleRows[6] = {
    {50, 43.30127f, 75, 16.666666f, -8.333333f, 14.433757f, -440, 476, 0, 200},
    {100, 86.60254f, 100, 33.333332f, -16.666666f, 28.867514f, 440, 476, 0, 200},
    {150, 129.90381f, 125, 50, -25, 43.30127f, -490, 426, -50, 150},
    {200, 173.20508f, 150, 66.666664f, -33.333332f, 57.735027f, 490, 426, 50, 150},
    {250, 216.50635f, 175, 83.33333f, -41.666668f, 72.16878f, -540, 376, -100, 100},
    {300, 259.80762f, 200, 100, -50, 86.60254f, 540, 376, 100, 100},
};

// How far a point lies outside (+) or inside (-) triangle j's edges: the
// edges stand half the radius from the centre (0, 50).
float trianglesEdgeDistance(int j, const Vector& p) {
    // Measures along the outward normals of the lower right, top and lower left sides and keeps
    // the largest. For triangle 1 the corner (86.6, 100) gives 50 along two normals, less r / 2 =
    // 50, so 0; the centre gives -50.
    const float x = p.x, y = p.y - 50.0f;
    const float d = std::max({0.8660254f * x - 0.5f * y, y, -0.8660254f * x - 0.5f * y});
    return d - kTriangleRows[j].r / 2.0f;
}

}  // namespace

// Checks paths, rows and each bird's commands before a frame is played. The path checks come first
// because birds are later matched to triangles by their path's index.
TEST(WaveConcentricTriangles, BuildsSixTrianglesRoundOneCentreAndEightyBirdsInThirtyTwoRows) {
    WaveHarness wave(115);
    ASSERT_TRUE(wave.build());
    for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRuntimeClass()->classID, 0x8e41c784u);
        EXPECT_EQ(w->variant, 0);
        EXPECT_EQ(w->zoom, 1.0f);
        EXPECT_FALSE(w->bCleanSweep);
    }
    const TrianglesBuilt b = findTriangles(wave.serverController());
    ASSERT_EQ(b.paths.size(), 6u);
    for (int j = 0; j < 6; ++j) {
        SCOPED_TRACE(j);
        const TriangleRow& t = kTriangleRows[j];
        const HelperBezierPath* path = b.paths[j];
        EXPECT_EQ(path->style, 2);
        EXPECT_EQ(path->phaseRate, 0.0f);
        EXPECT_EQ(path->headingOffset, 0.0f);
        // Closed: three sides, back to the bottom corner.
        EXPECT_TRUE(path->path.bLooping);
        // A looping path with three segments needs three knots, as the last side runs back to knot
        // 0. They go bottom, right, left, which is counter-clockwise; for triangle 1 that is (0,
        // -50), (86.6, 100), (-86.6, 100).
        ASSERT_EQ(path->path.getSegmentCount(), 3);
        const float knots[3][4] = {{0, 50 - t.r, t.pull, 0},
                                   {t.rightX, t.cornerY, t.halfPull, t.slantPull},
                                   {-t.rightX, t.cornerY, t.halfPull, -t.slantPull}};
        for (int k = 0; k < 3; ++k) {
            Vector at, control;
            path->path.getKnot(k, &at, &control);
            EXPECT_NEAR(at.x, knots[k][0], 1e-3f) << "knot " << k;
            EXPECT_NEAR(at.y, knots[k][1], 1e-3f) << "knot " << k;
            EXPECT_NEAR(control.x, knots[k][2], 1e-3f) << "knot " << k;
            EXPECT_NEAR(control.y, knots[k][3], 1e-3f) << "knot " << k;
        }
    }
    ASSERT_NE(b.queue, nullptr);
    EXPECT_EQ(b.queue->numberN, 1);
    ASSERT_NE(b.rows, nullptr);
    EXPECT_EQ(b.rows->batchCount, 1);
    EXPECT_FALSE(b.rows->bForceSpawnIfEmpty);
    // With 0.3 s between rows the last of the 32 comes 31 * 0.3 = 9.3 s after the first.
    EXPECT_EQ(b.rows->separationDelayMin, 0.3);
    EXPECT_EQ(b.rows->separationDelayMax, 0.3);
    ASSERT_EQ(b.birds.size(), 32u);

    // Rows 0, 1 and 30 by their triangles.
    const std::map<int, std::vector<int>> rowPaths = {{0, {0, 1, 2, 3, 4, 5}}, {1, {5}}, {30, {0, 1, 3, 4, 5}}};
    // Row m has a bird for triangle j when m divides by 6 - j. Row 30 divides by 6, 5, 3, 2 and 1
    // but not by 4, so triangle 2 is left out. The comparison also fixes the order of birds within
    // a row, inner triangle first.
    for (const auto& [m, paths] : rowPaths) {
        std::vector<int> seen;
        for (Enemy* bird : b.birds[static_cast<size_t>(m)]) seen.push_back(trianglesPathIndex(b, bird));
        EXPECT_EQ(seen, paths) << "row " << m;
    }
    // The kinds by triangle; the chickens' body frames twice the row.
    const char* const kinds[6] = {"chick", "metal %d face 3 look 2", "chick", "pilot %d face 1 look 2", "chick",
                                  "chicken %d look 2"};
    // Frames are twice the row number: metal birds come in every fifth row, giving steps of 10,
    // and pilots in every third, giving steps of 6. Both lists end at row 30 with 60.
    const std::vector<int> metalFrames = {0, 10, 20, 30, 40, 50, 60};
    const std::vector<int> pilotFrames = {0, 6, 12, 18, 24, 30, 36, 42, 48, 54, 60};
    std::vector<int> perPath(6, 0), seenMetal, seenPilot;
    for (int m = 0; m < 32; ++m) {
        for (Enemy* bird : b.birds[static_cast<size_t>(m)]) {
            const int j = trianglesPathIndex(b, bird);
            // Stops here on -1, since j indexes the tables from now on.
            ASSERT_GE(j, 0) << "row " << m;
            SCOPED_TRACE(testing::Message() << "row " << m << " triangle " << j);
            ++perPath[static_cast<size_t>(j)];
            char expected[64];
            // The row's frame is passed for every kind; the "chick" text has no placeholder, and
            // printf ignores the spare argument.
            std::snprintf(expected, sizeof expected, kinds[j], 2 * m);
            EXPECT_EQ(describeTrianglesBird(bird), expected);
            if (j == 1) seenMetal.push_back(static_cast<Razizor*>(bird)->bodyFrame);
            if (j == 3) seenPilot.push_back(static_cast<Razizor*>(bird)->bodyFrame);
            const TriangleRow& t = kTriangleRows[j];
            const Navigator* navigator = bird->navigator.get();
            EXPECT_EQ(navigator->loopMode, 2);
            EXPECT_EQ(navigator->orientation, 1);
            // The swoop: a 4-s course cut off after 2 s.
            const NavGotoBezier* entry = WaveTree::command<NavGotoBezier>(navigator);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->speed, 0.25f);
            EXPECT_TRUE(entry->bTimeBased);
            EXPECT_EQ(entry->duration, 2.0);
            ASSERT_EQ(entry->path.getSegmentCount(), 1);
            Vector at, control;
            entry->path.getKnot(0, &at, &control);
            EXPECT_FLOAT_EQ(at.x, t.startX);
            EXPECT_FLOAT_EQ(at.y, t.startY);
            EXPECT_EQ(control.x, 0.0f);
            EXPECT_EQ(control.y, -400.0f);
            entry->path.getKnot(1, &at, &control);
            // The swoop ends half way along its course, so this aim bends the flight but is not
            // reached; the lap takes over first.
            EXPECT_FLOAT_EQ(at.x, t.aimX);
            EXPECT_FLOAT_EQ(at.y, t.aimY);
            EXPECT_EQ(control.x, 0.0f);
            EXPECT_EQ(control.y, 100.0f);
            // The laps: even triangles counter-clockwise, odd ones clockwise
            // facing their way; blended onto over 2 s.
            const NavFollowPath* lap = WaveTree::command<NavFollowPath>(navigator);
            ASSERT_NE(lap, nullptr);
            EXPECT_EQ(lap->fromFraction, j % 2 ? 1.0f : 0.0f);
            EXPECT_EQ(lap->toFraction, j % 2 ? 0.0f : 1.0f);
            EXPECT_EQ(lap->bReverseFacing, j % 2 != 0);
            EXPECT_EQ(lap->pathProgress.curve, 1);
            // A sixteenth of the path a second makes the 16-s lap on which the second test bases
            // its times.
            EXPECT_EQ(lap->pathProgress.speed, 0.0625f);
            EXPECT_EQ(lap->influenceInterpolation, 2);
            EXPECT_EQ(lap->influenceRate, 0.5f);
            // With no kill command a bird is not taken away by its own route, so the wave's end
            // depends on its being shot.
            EXPECT_EQ(WaveTree::command<NavKill>(navigator), nullptr);
        }
    }
    // Multiples of 6 - j among rows 0 to 31: 6 for triangle 0 (0, 6 .. 30), 7 for triangle 1, up
    // to one in each row for triangle 5. Together they make the 80 birds.
    EXPECT_EQ(perPath, (std::vector<int>{6, 7, 8, 11, 16, 32}));
    EXPECT_EQ(seenMetal, metalFrames);
    EXPECT_EQ(seenPilot, pilotFrames);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// Lets the wave run unshot and compares three snapshots of each bird: at 30 s, one frame later for
// the direction of travel, and at 46 s, one lap on.
TEST(WaveConcentricTriangles, UnshotBirdsLapTheirTrianglesEvery16SecondsAndNeverLeave) {
    WaveHarness wave(115);
    ASSERT_TRUE(wave.build());
    const TrianglesBuilt b = findTriangles(wave.serverController());
    ASSERT_EQ(b.birds.size(), 32u);
    struct Bird {
        // The UID outlives the steps where a pointer might not; the triangle is noted now, while
        // the built tree is at hand.
        int32_t uid;
        int path;
        Vector at30, after, at46;
    };
    std::vector<Bird> birds;
    for (const auto& row : b.birds)
        for (Enemy* bird : row) birds.push_back({bird->objectUID, trianglesPathIndex(b, bird), {}, {}, {}});
    ASSERT_EQ(birds.size(), 80u);
    // Row 0's first bird as its row is out: a few frames into its swoop.
    const int32_t firstUid = b.birds[0][0]->objectUID;
    Vector firstSeen;
    bool bFirstSeen = false;
    int frame = 0;
    // By 30 s the last row, out some 9.3 s after the first, has had its 2-s swoop and 2-s blend,
    // so all birds are on their edges. The second time is 16 s later, exactly one lap.
    const int at30 = static_cast<int>(30.0 / GameRig::FRAME), at46 = static_cast<int>(46.0 / GameRig::FRAME);
    // Leaving play ends the loop early; the check of the frame count after it then fails instead
    // of letting empty snapshots be compared.
    while (frame < at46 && wave.serverController()->state <= GC_PLAY) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
        ++frame;
        const Enemy* first = GameRig::twin<Enemy>(wave.server, firstUid);
        // The bird's parent is its row, so it is the row's parent that changes on release. The
        // group b.rows serves only as an address to compare with here. The flag keeps the first
        // position seen.
        if (!bFirstSeen && first && first->getParentObject() && first->getParentObject()->getParentObject() == b.rows) {
            firstSeen = first->navigator->position;
            bFirstSeen = true;
        }
        if (frame != at30 && frame != at30 + 1 && frame != at46) continue;
        for (Bird& bird : birds) {
            const Enemy* e = GameRig::twin<Enemy>(wave.server, bird.uid);
            // Every bird must still exist at each snapshot, which is how the test shows that none
            // leaves.
            ASSERT_NE(e, nullptr) << bird.uid;
            (frame == at30 ? bird.at30 : frame == at46 ? bird.at46 : bird.after) = e->navigator->position;
        }
    }
    ASSERT_EQ(frame, at46);
    EXPECT_EQ(wave.serverController()->state, GC_PLAY);
    EXPECT_TRUE(bFirstSeen);
    // Row 0's first bird belongs to triangle 0, which starts at (-440, 476). The 25 units allow
    // for the distance already flown when it is first seen.
    EXPECT_NEAR(std::hypot(firstSeen.x + 440.0f, firstSeen.y - 476.0f), 0.0f, 25.0f)
        << firstSeen.x << "," << firstSeen.y;
    for (const Bird& bird : birds) {
        SCOPED_TRACE(testing::Message() << "bird " << bird.uid << " triangle " << bird.path);
        // On its triangle's edges; one lap later at the same place.
        EXPECT_NEAR(trianglesEdgeDistance(bird.path, bird.at30), 0.0f, 0.5f) << bird.at30.x << "," << bird.at30.y;
        // Compares places only; the margin leaves room for the whole-frame times at which the
        // snapshots are taken.
        EXPECT_NEAR(std::hypot(bird.at46.x - bird.at30.x, bird.at46.y - bird.at30.y), 0.0f, 6.0f);
        // Counter-clockwise round the centre on even triangles, clockwise on odd ones.
        const float turn = bird.at30.x * (bird.after.y - 50.0f) - (bird.at30.y - 50.0f) * bird.after.x;
        EXPECT_EQ(turn > 0.0f, bird.path % 2 == 0) << turn;
    }
    // All 80 counted as spawned and none as killed, so the birds were neither shot nor written off
    // as kills during the laps.
    EXPECT_EQ(wave.serverController()->getAwards().waveStats.enemiesSpawned.get(), 80);
    EXPECT_EQ(wave.serverController()->getAwards().waveStats.enemiesKilled.get(), 0);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}

// The counterpart to the laps test: shooting all the birds is enough to end the wave. The kill
// count must match the number spawned, 80, and the server's layers must be empty afterwards.
TEST(WaveConcentricTriangles, EndsOnceAllEightyAreShotAndPaysNoCleanSweep) {
    WaveHarness wave(115);
    ASSERT_TRUE(wave.build());
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_EQ(wave.kills, 80);
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
}
