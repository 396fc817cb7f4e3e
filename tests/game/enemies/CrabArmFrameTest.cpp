// One frame of a local game's client drawn headless from the generated data
// set: two crab arms in their wind-up pose with the ball in each tip, the
// left one the mirror of the right. Read back and saved as a PNG for review;
// the links' pictures cover their circles and the balls show at the tips.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/enemies/CrabSegment5Launch.h"
#include "game/enemies/CrabTentacle5LaunchB.h"
#include "game/enemies/CrabTentacle5RPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/session/MyRootObject.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

struct CrabFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
    bool inside(int x, int y) const { return x >= -400 && x < 400 && y >= -240 && y < 240; }
};

}  // namespace

TEST(CrabArmFrame, WindUpPoseWithBallsAndTheMirror) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();

    // The server's record forgets its ship: nothing to aim at, the balls stay
    // in the tips until the forced throw.
    PlayerObject* ship = nullptr;
    rig.onServer([&] {
        PlayerInfo* player = rig.serverRoot()->findSoloPlayerInfo();
        ASSERT_NE(player, nullptr);
        ship = player->pPlayerObject.get();
        player->pPlayerObject.set(nullptr);
    });
    ASSERT_NE(ship, nullptr);
    CrabTentacle5LaunchB* arms[2] = {};
    rig.onServer([&] {
        const float xs[2] = {90.0f, -90.0f};
        for (int i = 0; i < 2; ++i)
            arms[i] = createInOrder<CrabTentacle5LaunchB>(
                new CrabTentacle5LaunchB(), controllers[0]->getLayer(LAYER_ENEMIES), [&](CrabTentacle5LaunchB* t) {
                    CrabTentacle5LaunchConstructRPC::send(t, Vector(xs[i], -60.0f), i == 0 ? 0.0f : PI, 2);
                });
        for (CrabTentacle5LaunchB* arm : arms) CrabTentacle5LaunchLaunchRPC::send(arm, 1.0f, 0.0, 5, 1);
    });
    // The throw pose, then the wind-up almost done.
    rig.step(int(1.97 / GameRig::FRAME));
    CrabTentacle5LaunchB* shown[2] = {rig.twinOnClient(arms[0]), rig.twinOnClient(arms[1])};
    for (CrabTentacle5LaunchB* arm : shown) {
        ASSERT_NE(arm, nullptr);
        ASSERT_EQ(arm->state, CrabTentacle5Launch::STATE_WIND_UP);
        ASSERT_EQ(arm->getLaunchSegment()->cargoType, 1);
        ASSERT_GT(arm->getLaunchSegment()->jointAngle.progress, 0.9f);
    }

    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("crab-arm-frame.png")));
    const CrabFrame whole{f.readFrame()};
    for (CrabTentacle5LaunchB* arm : shown) arm->getLaunchSegment()->cargo.bHidden = true;
    f.draw();
    const CrabFrame noBalls{f.readFrame()};
    for (CrabTentacle5LaunchB* arm : shown) {
        arm->getLaunchSegment()->cargo.bHidden = false;
        for (BasicLink* link = arm->firstChild; link; link = link->next) static_cast<Renderable*>(static_cast<OqaBase*>(link))->bHidden = true;
    }
    f.draw();
    const CrabFrame empty{f.readFrame()};

    // Every link's picture covers its circle, the tip's too: the centre and
    // four points well inside.
    for (CrabTentacle5LaunchB* arm : shown)
        for (BasicLink* link = arm->firstChild; link; link = link->next) {
            auto* segment = dynamic_cast<CrabSegment5*>(static_cast<OqaBase*>(link));
            ASSERT_NE(segment, nullptr);
            auto* circle = static_cast<CollisionCircle*>(segment->collisionCircles.firstChild);
            ASSERT_NE(circle, nullptr);
            const Vector c = circle->worldPosition;
            const float r = 0.7f * circle->worldRadius;
            const float offsets[5][2] = {{0, 0}, {r, 0}, {-r, 0}, {0, r}, {0, -r}};
            for (const auto& o : offsets) {
                const int x = int(std::lround(c.x + o[0])), y = int(std::lround(c.y + o[1]));
                ASSERT_TRUE(whole.inside(x, y));
                EXPECT_NE(whole.at(x, y), empty.at(x, y)) << "circle at " << c.x << ", " << c.y << " point " << x
                                                          << ", " << y;
            }
        }

    // The balls show round each tip's cargo point.
    for (CrabTentacle5LaunchB* arm : shown) {
        const Vector apex = arm->getLaunchSegment()->cargoApex();
        int ball = 0;
        for (int y = -20; y <= 20; ++y)
            for (int x = -20; x <= 20; ++x) {
                const int px = int(std::lround(apex.x)) + x, py = int(std::lround(apex.y)) + y;
                ball += whole.inside(px, py) && whole.at(px, py) != noBalls.at(px, py);
            }
        EXPECT_GT(ball, 150) << "ball at " << apex.x << ", " << apex.y;
    }

    // The left arm is the right one's mirror image: pixel column x pairs with -1 - x.
    int right = 0, mirrored = 0;
    for (int y = -240; y < 240; ++y)
        for (int x = 0; x < 400; ++x) {
            if (whole.at(x, y) == empty.at(x, y)) continue;
            ++right;
            mirrored += whole.at(-1 - x, y) != empty.at(-1 - x, y);
        }
    EXPECT_GT(right, 2000);
    EXPECT_GT(mirrored, right * 9 / 10);
}
