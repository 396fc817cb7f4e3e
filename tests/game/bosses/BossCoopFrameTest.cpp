// The coop boss drawn headless from the generated data set by a local
// game's client at zoom 1: at rest, then mid-squash (wobble 0.875: 1 / s
// wide and s high, s = 0.95625) among the chicks and chickens it has just
// spat out. Read back and saved as PNGs for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/bosses/BossCoopA.h"
#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Razizor.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

struct CoopFrame {
    std::vector<uint32_t> pixels;
    // Logical pixel (x from -400, y from -240 up).
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

// The box of pixels that differ between two frames within a square about the centre.
FrameBox coopDrawnBox(const CoopFrame& a, const CoopFrame& b, int r) {
    FrameBox box{r, r, -r, -r};
    for (int y = -r; y < r; ++y)
        for (int x = -r; x < r; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y + 1);
            }
    return box;
}

// Hides or shows the brood; a chicken's wings and face are drawn apart.
void coopHideBrood(const std::vector<Enemy*>& brood, bool bHide) {
    for (Enemy* e : brood) {
        e->bHidden = bHide;
        if (auto* chicken = dynamic_cast<Razizor*>(e)) chicken->wings.bHidden = chicken->face.bHidden = bHide;
    }
}

// Pixels that differ between two frames within a box about a point.
int coopDiffers(const CoopFrame& a, const CoopFrame& b, int cx, int cy, int r) {
    int n = 0;
    for (int y = std::max(-240, cy - r); y < std::min(240, cy + r); ++y)
        for (int x = std::max(-400, cx - r); x < std::min(400, cx + r); ++x) n += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return n;
}

}  // namespace

TEST(BossCoopFrame, MidSquashAmongItsChicksAndChickens) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();

    BossCoopA* coop = nullptr;
    rig.onServer([&] {
        coop = createInOrder<BossCoopA>(new BossCoopA(), controllers[0]->getLayer(LAYER_ENEMIES),
                                        [](BossCoopA* b) { b->construct(); });
        NavigatorJumpToRPC::send(coop->navigator.get(), Vector(0.0f, 0.0f, 0.0f), 0.0f, nullptr);
    });
    rig.step(3);
    BossCoopA* c = rig.twinOnClient(coop);
    ASSERT_NE(c, nullptr);

    // Empty, then at rest.
    c->bHidden = true;
    f.draw();
    const CoopFrame empty{f.readFrame()};
    c->bHidden = false;
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("coop-rest.png")));
    const CoopFrame rest{f.readFrame()};

    // Two bursts of chicks and a release of chickens, flown out for 0.4 s,
    // then one frame to wobble 0.875.
    rig.onServer([&] {
        // A payload each, as the game's attacks come ticks apart.
        for (int32_t kind : {BossCoopA::ATTACK_CHICKS, BossCoopA::ATTACK_CHICKS, BossCoopA::ATTACK_CHICKENS}) {
            coop->attack(kind, coop->position);
            rig.server->flushOutgoing();
        }
    });
    rig.frameLength = 0.05;
    rig.step(8);
    c->wobble = 0.975f;
    rig.step(1);
    rig.frameLength = GameRig::FRAME;
    ASSERT_NEAR(c->scale.y, 0.95625f, 1e-4f);
    std::vector<Enemy*> brood;
    for (BasicLink* l = c->firstChild; l; l = l->next)
        if (auto* e = dynamic_cast<Enemy*>(static_cast<OqaBase*>(l))) brood.push_back(e);
    ASSERT_EQ(brood.size(), 12u);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("coop-squash-brood.png")));
    const CoopFrame full{f.readFrame()};

    // The squashed body alone: wider and lower than at rest.
    coopHideBrood(brood, true);
    f.draw();
    const CoopFrame squashed{f.readFrame()};
    c->bHidden = true;
    f.draw();
    const CoopFrame emptyNow{f.readFrame()};
    c->bHidden = false;
    coopHideBrood(brood, false);
    const FrameBox atRest = coopDrawnBox(rest, empty, 200);
    const FrameBox squash = coopDrawnBox(squashed, emptyNow, 200);
    const int restWidth = atRest.right - atRest.left, restHeight = atRest.top - atRest.bottom;
    const int squashWidth = squash.right - squash.left, squashHeight = squash.top - squash.bottom;
    EXPECT_GT(restWidth, 150);
    EXPECT_GT(restHeight, 150);
    // 1 / s = 1.0458 wide, s = 0.956 high, to a pixel or two.
    EXPECT_NEAR(squashWidth, restWidth * 1.0458f, 3.0f);
    EXPECT_NEAR(squashHeight, restHeight * 0.95625f, 3.0f);

    // Each of the brood on the field is drawn where it stands.
    int seen = 0;
    for (Enemy* e : brood) {
        const int x = int(e->position.x), y = int(e->position.y);
        if (x < -390 || x > 390 || y < -230 || y > 230) continue;
        ++seen;
        EXPECT_GT(coopDiffers(full, squashed, x, y, 10), 40) << x << ", " << y;
    }
    EXPECT_GE(seen, 8);
}
