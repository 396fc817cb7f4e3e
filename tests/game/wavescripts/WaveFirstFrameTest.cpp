// One frame of the first wave's third lattice as a local game's client draws
// it headless from the generated data set: the sixteen birds on their knots,
// the title lines shown again over them. Read back, saved as a PNG for
// review and checked where the birds and the lines stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveRPCs.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"
#include "support/WaveTree.h"

namespace {

// Lattices of the enemy layer that are out, by their knot count.
HelperGrid* waveFirstFrameLattice(GameController* gc, int knots) {
    for (BasicLink* q = gc->getLayer(LAYER_ENEMIES)->firstChild; q; q = q->next)
        for (BasicLink* s = q->firstChild; s; s = s->next)
            for (BasicLink* part = s->firstChild; part; part = part->next)
                if (auto* lattice = dynamic_cast<HelperGrid*>(static_cast<OqaBase*>(part)))
                    if (lattice->knotsX == knots) return lattice;
    return nullptr;
}

}  // namespace

TEST(WaveFirstFrame, ThirdLatticeOnItsKnotsUnderTheTitleLines) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameRig& rig = f.rig;
    GameController* gs = f.gs();
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    // Only the test's shots end birds.
    ASSERT_TRUE(f.playWave(0));
    // The first two lattices shot down as their birds come out.
    for (int i = 0; i < 1500 && !waveFirstFrameLattice(gs, 4); ++i) {
        std::vector<Enemy*> live = WaveTree::liveBelow<Chick, Razizor>(gs->getLayer(LAYER_ENEMIES));
        rig.onServer([&] {
            for (Enemy* bird : live) bird->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
        });
        f.step(1);
    }
    HelperGrid* lattice = waveFirstFrameLattice(gc, 4);
    ASSERT_NE(lattice, nullptr);
    // All sixteen out (1.5 s), in (1 s) and blended onto their knots (1 s).
    f.step(200);
    // Where the title lines come: "Wave 1" between the chickens' heads, the
    // title's first and last letters either side of the lattice.
    const FrameBox lineOne{-24, 98, 24, 118}, titleLeft{-235, 35, -135, 70}, titleRight{135, 35, 240, 70};
    auto whitePixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r > 220 && g > 220 && bl > 220; });
    };
    f.draw();
    const int before[3] = {whitePixels(lineOne), whitePixels(titleLeft), whitePixels(titleRight)};
    // The title lines again, over the lattice.
    rig.onServer([&] { WaveShowIntroRPC::send(gs->getCurrentWave()); });
    f.step(25);
    std::vector<Enemy*> birds = WaveTree::liveBelow<Chick, Razizor>(gc->getLayer(LAYER_ENEMIES));
    ASSERT_EQ(birds.size(), 16u);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-first-third-lattice.png")));

    // The lines over what was bare sky or white wings.
    EXPECT_LT(before[1], 10);
    EXPECT_LT(before[2], 10);
    EXPECT_GT(whitePixels(lineOne), before[0] + 100);
    EXPECT_GT(whitePixels(titleLeft), 800);
    EXPECT_GT(whitePixels(titleRight), 800);
    // Every bird's course on its knot (as the lattice stood a frame ago: the
    // birds move before their lattice, which sways 1.26 units a frame), 20
    // from the knot's rest place; the bird drawn there, a chick yellow, a
    // chicken white.
    const float restX[4] = {-90, -30, 30, 90}, restY[4] = {159, 109, 59, 9};
    int chickens = 0;
    for (Enemy* bird : birds) {
        const Vector course = bird->navigator->position;
        int onKnots = 0;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                const Vector knot = lattice->getKnotPosition(column, row, nullptr, false);
                if (std::hypot(knot.x - course.x, knot.y - course.y) > 1.3f) continue;
                ++onKnots;
                EXPECT_NEAR(std::hypot(course.x - restX[column], course.y - restY[row]), 20.0f, 0.05f)
                    << column << ", " << row;
            }
        EXPECT_EQ(onKnots, 1) << course.x << ", " << course.y;
        const int x = int(bird->position.x), y = int(bird->position.y);
        const FrameBox body{x - 8, y - 8, x + 8, y + 8};
        if (dynamic_cast<Razizor*>(bird)) {
            ++chickens;
            EXPECT_GT(whitePixels(body), 40) << "chicken at " << x << ", " << y;
        } else {
            EXPECT_GT(f.countPixels(body, [](int r, int g, int b) { return r > 200 && g > 150 && b < 100; }), 40)
                << "chick at " << x << ", " << y;
        }
    }
    EXPECT_EQ(chickens, 4);
}
