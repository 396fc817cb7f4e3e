// The portal introduction wave (index 11) as a local game's client draws it
// headless from the generated data set: both lattices half filled (ten
// birds each, the newest still flying out) beside the portal spinning at
// the centre. Read back, saved as a PNG for review and checked where the
// birds and the portal stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/GroupSpawner.h"
#include "game/enemies/Razizor.h"
#include "game/navigation/Navigator.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"

namespace {

GroupSpawner* findFramePortal(GameController* gc) {
    for (BasicLink* link = gc->getLayer(LAYER_ENEMIES)->firstChild; link; link = link->next)
        if (auto* portal = dynamic_cast<GroupSpawner*>(static_cast<OqaBase*>(link))) return portal;
    return nullptr;
}

// The birds the portal has let out, alive.
std::vector<Enemy*> portalBirdsOut(GroupSpawner* portal) {
    std::vector<Enemy*> out;
    for (BasicLink* link = portal ? portal->firstChild : nullptr; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        auto* bird = dynamic_cast<Enemy*>(child);
        if (bird && !bird->bDestroyRequested && (dynamic_cast<Chick*>(child) || dynamic_cast<Razizor*>(child)))
            out.push_back(bird);
    }
    return out;
}

}  // namespace

TEST(WaveSpawnerIntroductionFrame, BothLatticesHalfFilledBesideTheSpinningPortal) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(11));
    GroupSpawner* portal = findFramePortal(gc);
    ASSERT_NE(portal, nullptr);
    // Ten pairs out (the tenth at 5.9 s), before the eleventh at 6.0 s.
    for (int i = 0; i < 600 && portalBirdsOut(portal).size() < 20; ++i) f.step(1);
    f.step(2);
    const std::vector<Enemy*> birds = portalBirdsOut(portal);
    ASSERT_EQ(birds.size(), 20u);
    const float turned = portal->navigator->facing;
    f.step(1);
    // Turning at nearly a radian a second by now.
    EXPECT_GT(std::fabs(portal->navigator->facing - turned), 0.01f);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-spawner-introduction.png")));
    auto litPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return r + g + bl > 300; });
    };
    // Ten birds a side, in the lattices' boxes or on their way there.
    int left = 0, right = 0, settled = 0;
    for (Enemy* bird : birds) {
        const Vector at = bird->position;
        (at.x < 0.0f ? left : right) += 1;
        EXPECT_LT(std::fabs(at.x), 330.0f);
        EXPECT_GT(at.y, -80.0f);
        EXPECT_LT(at.y, 180.0f);
        const int x = int(at.x), y = int(at.y);
        EXPECT_GT(litPixels({x - 5, y - 5, x + 5, y + 5}), 10) << "bird at " << x << ", " << y;
        // Those out for a second sit in the lattice columns 150 to 325 out.
        if (std::fabs(at.x) > 150.0f) ++settled;
    }
    EXPECT_EQ(left, 10);
    EXPECT_EQ(right, 10);
    EXPECT_GE(settled, 14);
    // The portal at the centre, drawn; the field between it and the
    // lattices dark.
    EXPECT_NEAR(portal->position.x, 0.0f, 0.5f);
    EXPECT_NEAR(portal->position.y, 0.0f, 0.5f);
    // Its blue ring left, right and below the ship that sits on it.
    auto ringPixels = [&](const FrameBox& b) {
        return f.countPixels(b, [](int r, int g, int bl) { return bl > 120 && bl > g + 40 && r < bl; });
    };
    for (const FrameBox& b : {FrameBox{-62, -8, -40, 8}, FrameBox{40, -8, 62, 8}, FrameBox{-8, -62, 8, -40}})
        EXPECT_GT(ringPixels(b), 60) << "ring box at " << b.left << ", " << b.bottom;
    // None of its blue in the field below the lattices.
    EXPECT_LT(ringPixels({100, -200, 180, -120}), 10);
}
