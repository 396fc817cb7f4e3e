// A helper grid whose navigator runs a path move with profiles lays its
// lattice along that path, shaped by the move's off-centre and squeeze.
#include <gtest/gtest.h>

#include "game/enemies/EnemyRPCs.h"
#include "game/navigation/NavGotoBezierOffset.h"
#include "game/navigation/NavGotoBezierOffsetRPCs.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavRig.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"

TEST(HelperGrid, LatticeAlongTheNavigatorsPathMove) {
    NavRig rig;
    HelperGrid* grid = nullptr;
    rig.onBoth([&] {
        HelperGrid* g = createInOrder(new HelperGrid(), nullptr, [](HelperGrid* h) { EnemyConstructRPC::send(h); });
        // Three columns 100 apart, 100 high, the first at the move's place
        // (a rectangle would centre them on it).
        HelperGridSetGridSizeRPC::send(g, 3, 2, 200.0f, 100.0f);
        HelperGridSetDeformBezierAlignmentRPC::send(g, 0.0f);
        // Standing at the middle of a straight path 1,000 long.
        auto* move = NavRig::create<NavGotoBezierOffset>(
            [](NavGotoBezierOffset* m) { NavMoveConstructRPC::send(m, 0.0f, true); });
        NavGotoBezierSetCurveRangeRPC::send(move, 0.5f, 0.5f);
        NavGotoBezierAddKnotRPC::send(move, Vector(0.0f, 0.0f), Vector(1000.0f / 3.0f, 0.0f));
        NavGotoBezierAddKnotRPC::send(move, Vector(1000.0f, 0.0f), Vector(1000.0f / 3.0f, 0.0f));
        NavGotoBezierOffsetSetOffCenterRPC::send(move, -0.5f, 0.5f, 1);
        NavGotoBezierOffsetSetSqueezeRPC::send(move, 1.0f, 0.5f, 1);
        NavigatorAppendCommandRPC::send(g->navigator.get(), move);
        if (NetRole::getCurrent()->isServer()) grid = g;
    });
    rig.watch(grid);
    rig.frame(0.125);
    // Columns at 0.5, 0.6 and 0.7 of the path: off-centre 0, 0.1, 0.2,
    // squeeze 0.75, 0.7, 0.65 on half-heights of 50.
    struct Case {
        int column;
        float x, top, bottom;
    };
    const Case cases[] = {{0, 500.0f, 37.5f, -37.5f}, {1, 600.0f, 31.5f, -38.5f}, {2, 700.0f, 26.0f, -39.0f}};
    for (HelperGrid* g : {grid, rig.twin(grid)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.column);
            const Vector top = g->getKnotPosition(c.column, 0, nullptr, false);
            const Vector bottom = g->getKnotPosition(c.column, 1, nullptr, false);
            EXPECT_NEAR(top.x, c.x, 0.05f);
            EXPECT_NEAR(bottom.x, c.x, 0.05f);
            EXPECT_NEAR(top.y, c.top, 0.05f);
            EXPECT_NEAR(bottom.y, c.bottom, 0.05f);
        }
    }
}
