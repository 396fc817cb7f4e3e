// One frame of a local game's client drawn headless from the generated data
// set: a held football, a feather lying along x, a fence switched on and one
// showing its warning. Read back, saved as a PNG for review, and checked:
// the feather's picture covers its circles, the arc and the warning lie
// between their posts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/Feather.h"
#include "game/enemies/FeatherRPCs.h"
#include "game/enemies/Fence.h"
#include "game/enemies/FootballFree.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

struct HazardsFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

int hazardsChannel(uint32_t c, int i) { return int((c >> (8 * i)) & 255u); }

// Columns (x) in the row band [y0, y1] where the frame differs from the empty one.
std::vector<int> hazardsLitColumns(const HazardsFrame& f, const HazardsFrame& empty, int x0, int x1, int y0, int y1) {
    std::vector<int> columns;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (f.at(x, y) != empty.at(x, y)) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// Pixels in the box whose red and blue both exceed green by 60: magenta-ish.
int hazardsMagenta(const HazardsFrame& f, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const uint32_t c = f.at(x, y);
            n += hazardsChannel(c, 0) > hazardsChannel(c, 1) + 60 && hazardsChannel(c, 2) > hazardsChannel(c, 1) + 60;
        }
    return n;
}

}  // namespace

TEST(HazardsFrame, BallFeatherFenceAndWarningFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();

    Feather* feather = nullptr;
    FootballFree* ball = nullptr;
    Fence* fences[2] = {};
    rig.onServer([&] {
        OqaBase* enemies = controllers[0]->getLayer(LAYER_ENEMIES);
        auto post = [&](float x, float y) {
            return createInOrder<Barrier5A3>(
                new Barrier5A3(), enemies, [&](Barrier5A3* b) { b->construct(nullptr, 1.0f, 1.0f, 0.0f, 0.0f); },
                [&](Barrier5A3* b) { NavigatorJumpToRPC::send(b->navigator.get(), Vector(x, y), HALF_PI, nullptr); });
        };
        // A held ball below its holder.
        Barrier5A3* holder = post(-250.0f, 150.0f);
        ball = createInOrder<FootballFree>(
            new FootballFree(), enemies, [&](FootballFree* b) { b->construct(holder, 100.0, Vector(0.0f, -30.0f)); },
            [&](FootballFree* b) {
                NavigatorJumpToRPC::send(b->navigator.get(), Vector(-250.0f, 120.0f), 0.0f, nullptr);
            });
        // A feather at rest lying along x.
        feather = createInOrder<Feather>(new Feather(), enemies, [&](Feather* e) {
            e->construct(Vector(50.0f, 130.0f), 0.0f, 0.0f, 1.0f, 0);
        });
        FeatherSetMotionRPC::send(feather, Vector(50.0f, 130.0f), Vector(), 0.0f, 0.0f);
        // On at once; the other warns for half a second.
        const float ys[2] = {-40.0f, -160.0f};
        const double delays[2] = {0.0, 0.5};
        for (int i = 0; i < 2; ++i) {
            Barrier5A3* a = post(-300.0f, ys[i]);
            Barrier5A3* b = post(200.0f, ys[i]);
            fences[i] = createInOrder<Fence>(new Fence(), enemies, [&](Fence* e) {
                e->construct(a, b, 32.0f, 999.0, 1.0, delays[i], 1.0f);
            });
        }
    });
    rig.step(3);

    auto* twinFeather = rig.twinOnClient(feather);
    auto* twinBall = rig.twinOnClient(ball);
    auto* on = rig.twinOnClient(fences[0]);
    auto* warning = rig.twinOnClient(fences[1]);
    ASSERT_NE(twinFeather, nullptr);
    ASSERT_NE(twinBall, nullptr);
    ASSERT_NE(on, nullptr);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(twinBall->state, FootballFree::STATE_HELD);
    EXPECT_EQ(twinFeather->rotation.z, 0.0f);
    EXPECT_EQ(on->state, Fence::STATE_ON);
    EXPECT_EQ(warning->state, Fence::STATE_OFF);
    EXPECT_LE(warning->warningTimer, 0.0);

    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("hazards-frame.png")));
    const HazardsFrame whole{f.readFrame()};
    for (Renderable* r : std::vector<Renderable*>{twinFeather, twinBall, on, warning}) r->bHidden = true;
    f.draw();
    const HazardsFrame empty{f.readFrame()};
    for (Renderable* r : std::vector<Renderable*>{twinFeather, twinBall, on, warning}) r->bHidden = false;

    // The feather's picture spans its circles: 65 left to 90 right of its place.
    const std::vector<int> featherColumns = hazardsLitColumns(whole, empty, -100, 190, 100, 160);
    ASSERT_FALSE(featherColumns.empty());
    EXPECT_NEAR(featherColumns.front(), 50 - 65, 4);
    EXPECT_NEAR(featherColumns.back(), 50 + 90, 4);
    // The ball where its navigator holds it.
    const std::vector<int> ballColumns = hazardsLitColumns(whole, empty, -290, -210, 110, 130);
    ASSERT_FALSE(ballColumns.empty());
    EXPECT_NEAR((ballColumns.front() + ballColumns.back()) / 2.0, -250.0, 3.0);
    // The arc between the insets (x -268 to 168), swinging about its line.
    const std::vector<int> arcColumns = hazardsLitColumns(whole, empty, -260, 160, -100, 20);
    EXPECT_GT(arcColumns.size(), 400u);
    // The warning beam is magenta along its line, none on the switched-on fence.
    EXPECT_GT(hazardsMagenta(whole, -250, 150, -166, -154), 400);
    EXPECT_EQ(hazardsMagenta(whole, -250, 150, -46, -34), 0);
}
