// A grid made on the server with the campaign's first-wave settings, held
// alike by a client that follows by remote calls and by one that joins late.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "support/GameRig.h"

namespace {

// Makes the grid on the server and hands back the server's own object; a client's copy has to be
// looked up after a step. Size, orientation and wave are sent before the rebuild, so the lattice
// is laid with all of them in place: 6 columns by 4 rows, 24 knots.
HelperGrid* makeFirstWaveGrid(GameRig& rig) {
    HelperGrid* grid = nullptr;
    rig.onServer([&] {
        grid = createInOrder(new HelperGrid(), GameRig::controllerOf(rig.server),
                             [](HelperGrid* g) { EnemyConstructRPC::send(g); });
        HelperGridSetGridSizeRPC::send(grid, 6, 4, 300, 120);
        HelperGridSetKnotOrientationRPC::send(grid, true, false);
        grid->setWaveEffect(PI, 0, 20, PI / 4, PI / 4, {1, 1}, {1, 1}, {1, 1}, {1, 1});
        HelperGridRebuildRPC::send(grid);
    });
    return grid;
}

// Goes row by row, so column c of row r lands at r * knotsX + c: with 6 columns, column 2 of row 1
// is entry 8. Headings are appended in the same order and the vector is not cleared first, so pass
// an empty one.
std::vector<Vector> localKnots(HelperGrid& grid, std::vector<float>* headings = nullptr) {
    std::vector<Vector> out;
    for (int r = 0; r < grid.knotsY; ++r) {
        for (int c = 0; c < grid.knotsX; ++c) {
            float h = 0;
            out.push_back(grid.getKnotPosition(c, r, &h, true));
            if (headings) headings->push_back(h);
        }
    }
    return out;
}

}  // namespace

TEST(HelperGridSync, PeersHoldBitIdenticalKnots) {
    GameRig rig;
    HelperGrid* grid = makeFirstWaveGrid(rig);
    rig.step(1);
    HelperGrid* twin = rig.twinOnClient(grid);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->knotsX, 6);
    EXPECT_TRUE(twin->bColumnMajorHeadings);
    // Both lists are compared with no tolerance in each of the 40 frames, so a rounding difference
    // between the peers is enough to fail.
    for (int i = 0; i < 40; ++i) {
        rig.step(1);
        std::vector<float> hs, hc;
        const std::vector<Vector> s = localKnots(*grid, &hs), c = localKnots(*twin, &hc);
        ASSERT_EQ(s.size(), 24u);
        ASSERT_EQ(s, c) << "frame " << i;
        ASSERT_EQ(hs, hc) << "frame " << i;
    }
    EXPECT_EQ(grid->postEffectWaveLocal_phase, twin->postEffectWaveLocal_phase);
    // A phase above zero shows that the wave ran, so the equal knots were not those of two grids
    // standing still.
    EXPECT_GT(grid->postEffectWaveLocal_phase, 0.0f);
}

TEST(HelperGridSync, LateJoinerRebuildsTheSameLattice) {
    GameRig rig;
    HelperGrid* grid = makeFirstWaveGrid(rig);
    rig.onServer([&] { grid->setRadialWaveEffect(true, PI, {10, 5, 0}, 0.3f, 10, 100, -1); });
    // The ripple is set and 25 steps pass before the client joins, so it cannot have followed the
    // calls and must get settings and running phases on joining.
    rig.step(25);
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    HelperGrid* twin = GameRig::twin<HelperGrid>(late, grid->objectUID);
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->bBuilt);
    EXPECT_TRUE(twin->postEffectRippleLocal_bEnable);
    rig.step(3);
    const std::vector<Vector> s = localKnots(*grid), c = localKnots(*twin);
    ASSERT_EQ(s.size(), c.size());
    // Settings and phases travel as half floats.
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_NEAR(s[i].x, c[i].x, 0.1f) << i;
        EXPECT_NEAR(s[i].y, c[i].y, 0.1f) << i;
    }
}

TEST(HelperGridSync, PeersRefuseHostileSizes) {
    GameRig rig;
    HelperGrid* grid = makeFirstWaveGrid(rig);
    rig.step(2);
    // The server's own call is taken; the client refuses a peer's 300 columns.
    rig.onServer([&] { HelperGridSetGridSizeRPC::send(grid, 300, 2, 100, 100); });
    EXPECT_FALSE(rig.deliverToClient());
    HelperGrid* twin = rig.twinOnClient(grid);
    ASSERT_NE(twin, nullptr);
    // The twin may hold any column count up to 256; what matters is that the 300 did not get
    // through.
    EXPECT_LE(twin->knotsX, 256);
}
