// The figure bosses drawn headless from the generated data set by a local
// game's client: the Henperor, the special-forces and the special-needs
// bodies at both ends of their breath (limbs bent either way, apron and head
// frames), then the Henperor's five electric beams over their warning
// lines. Read back and saved as PNGs for review.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/bosses/BossHenperorA.h"
#include "game/bosses/BossSpecialForces.h"
#include "game/bosses/BossSpecialNeeds.h"
#include "game/controller/GameController.h"
#include "game/effects/StripBeam.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletTaperVariantElectro.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

constexpr float FIGURE_ZOOM = 1.25f;

struct FigureFrame {
    std::vector<uint32_t> pixels;
    // Logical pixel (x from -400, y from -240 up).
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

// Pixels that differ between two frames within a box about a point.
int figureDiffers(const FigureFrame& a, const FigureFrame& b, int cx, int cy, int r) {
    int n = 0;
    for (int y = std::max(-240, cy - r); y < std::min(240, cy + r); ++y)
        for (int x = std::max(-400, cx - r); x < std::min(400, cx + r); ++x) n += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return n;
}

// A world point at the zoom as a logical pixel.
int figurePx(float world) { return int(std::lround(world / FIGURE_ZOOM)); }

}  // namespace

TEST(BossFigureFrame, ThreeBossesAtBothBreathEndsAndTheHenperorsBeams) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom(FIGURE_ZOOM);

    BossHenperorA* henperor = nullptr;
    BossSpecialForces* forces = nullptr;
    BossSpecialNeeds* needs = nullptr;
    const Vector henperorAt(-260.0f, 20.0f, 0.0f);
    const Vector forcesAt(110.0f, 110.0f, 0.0f);
    const Vector needsAt(330.0f, -120.0f, 0.0f);
    rig.onServer([&] {
        OqaBase* enemies = controllers[0]->getLayer(LAYER_ENEMIES);
        henperor = createInOrder<BossHenperorA>(new BossHenperorA(), enemies, [](BossHenperorA* b) { b->construct(); });
        forces = createInOrder<BossSpecialForces>(new BossSpecialForces(), enemies,
                                                  [](BossSpecialForces* b) { b->construct(); });
        needs = createInOrder<BossSpecialNeeds>(new BossSpecialNeeds(), enemies,
                                                [](BossSpecialNeeds* b) { b->construct(); });
        NavigatorJumpToRPC::send(henperor->navigator.get(), henperorAt, HALF_PI, nullptr);
        NavigatorJumpToRPC::send(forces->navigator.get(), forcesAt, HALF_PI, nullptr);
        NavigatorJumpToRPC::send(needs->navigator.get(), needsAt, HALF_PI, nullptr);
    });
    rig.step(3);
    auto* h = rig.twinOnClient(henperor);
    auto* s = rig.twinOnClient(forces);
    auto* n = rig.twinOnClient(needs);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(n, nullptr);

    // Breath phase 0 (limbs up, stretched wide, bobbed down) and 0.5.
    std::vector<FigureFrame> ends;
    for (float phase : {0.0f, 0.5f}) {
        for (float* p : {&h->breathPhase, &s->bobPhase, &n->bobPhase}) *p = phase;
        for (float* p : {&henperor->breathPhase, &forces->bobPhase, &needs->bobPhase}) *p = phase;
        rig.frameLength = 1e-4;
        rig.step(1);
        rig.frameLength = GameRig::FRAME;
        f.draw();
        EXPECT_TRUE(
            f.save(testOutputPath(phase == 0.0f ? "figure-bosses-breath-0.png" : "figure-bosses-breath-half.png")));
        ends.push_back(FigureFrame{f.readFrame()});
    }
    for (Enemy* e : {static_cast<Enemy*>(h), static_cast<Enemy*>(s), static_cast<Enemy*>(n)}) e->bHidden = true;
    auto hideFigures = [&](bool bHide) {
        for (BossFigure* fig : {&h->figure, &s->figure, &n->figure})
            for (Renderable* part :
                 {&fig->body, &fig->bentLimb1, &fig->bentLimb2, &fig->limb0, &fig->limb1, &fig->frames, &fig->belly})
                part->bHidden = bHide;
    };
    hideFigures(true);
    f.draw();
    const FigureFrame empty{f.readFrame()};
    hideFigures(false);
    for (Enemy* e : {static_cast<Enemy*>(h), static_cast<Enemy*>(s), static_cast<Enemy*>(n)}) e->bHidden = false;

    // Each body is drawn over its centre, and its limbs, trunk and frames
    // differ between the two ends.
    for (Enemy* e : {static_cast<Enemy*>(h), static_cast<Enemy*>(s), static_cast<Enemy*>(n)}) {
        SCOPED_TRACE(std::wstring(e->getRuntimeClass()->name));
        const int x = figurePx(e->navigator->position.x);
        const int y = figurePx(e->navigator->position.y);
        EXPECT_GT(figureDiffers(ends[0], empty, x, y, 16), 32 * 32 * 6 / 10);
        EXPECT_GT(figureDiffers(ends[1], empty, x, y, 16), 32 * 32 * 6 / 10);
        EXPECT_GT(figureDiffers(ends[0], ends[1], x, y, 80), 1500);
    }

    // The beams: five warning lines, then the electric beams over them.
    const Vector centre(0.0f, 0.0f, 0.0f);
    rig.onServer([&] {
        NavigatorJumpToRPC::send(henperor->navigator.get(), centre, 0.0f, nullptr);
        henperor->attackAngle = h->attackAngle = 0.3f;
        henperor->attack(BossHenperorA::ATTACK_WARNING, centre);
        henperor->attack(BossHenperorA::ATTACK_BEAMS, centre);
    });
    for (Enemy* e : {static_cast<Enemy*>(s), static_cast<Enemy*>(n)}) e->bHidden = true;
    // A quarter of the sweep, the beams grown.
    rig.step(10);
    ASSERT_EQ(GameRig::controllerOf(rig.client)->getLayer(LAYER_ENEMY_BULLETS)->getChildCount(), 5u);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("henperor-beams.png")));
    const FigureFrame beams{f.readFrame()};
    // Lit along each warning line, 220 pixels out.
    for (int i = 0; i < 5; ++i) {
        const float a = 0.3f + float(i) * 0.4f * PI;
        const int x = int(std::lround(220.0f * std::cos(a)));
        const int y = int(std::lround(220.0f * std::sin(a)));
        EXPECT_GT(figureDiffers(beams, empty, x, y, 6), 30) << i;
    }
}
