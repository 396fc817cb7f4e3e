// Frames of a local game's client drawn headless from the generated data
// set at zoom 1: an electric arc at full and at half strength, a force-field
// ring, a tapered beam and the sweeping electric taper. Each is read back,
// saved as a PNG for review and checked, against the same frame with the
// beam hidden, where the beam shows and where it does not.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/enemies/EnemyProbes.h"
#include "game/framework/CreateInOrder.h"
#include "game/projectiles/BulletElectricityArcBeam1.h"
#include "game/projectiles/BulletForceFieldElectro.h"
#include "game/projectiles/BulletTaperBlue.h"
#include "game/projectiles/BulletTaperVariantElectro.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

struct TimedBeamFrame {
    HudFrameRig f;
    ProbeEnemy* anchor = nullptr;

    TimedBeamFrame() {
        GLOBAL->config.detailLevel = 1;
        GameRig& rig = f.rig;
        rig.onServer([&] { GameControllerSetZoomRPC::send(GameRig::controllerOf(rig.server), 1.0f, 10.0f); });
        anchor = makeEnemyOnServer<ProbeEnemy>(rig, GameRig::controllerOf(rig.server)->getLayer(LAYER_ENEMIES), 100);
        rig.step(2);
    }

    template <class T>
    T* make(const std::function<void(T*)>& construct) {
        T* made = nullptr;
        f.rig.onServer([&] {
            made = createInOrder(new T(), GameRig::controllerOf(f.rig.server)->getLayer(LAYER_ENEMY_BULLETS),
                                 [&](T* b) { construct(b); });
        });
        return made;
    }

    // The frame with the client's copy shown, saved; then without it.
    void shoot(const GameObject* onServer, const char* name, std::vector<uint32_t>* on, std::vector<uint32_t>* off) {
        f.draw();
        EXPECT_TRUE(f.save(testOutputPath(name)));
        *on = f.readFrame();
        auto* twin = GameRig::twin<GameObject>(f.rig.client, onServer->objectUID);
        ASSERT_NE(twin, nullptr);
        twin->bHidden = true;
        f.draw();
        *off = f.readFrame();
        twin->bHidden = false;
    }
};

int brightness(uint32_t c) { return int(c & 255) + int((c >> 8) & 255) + int((c >> 16) & 255); }

// Pixels of the box (world units at zoom 1: x from -400, y from -240 up)
// that the beam lights: brighter by more than 90 than without it.
int litIn(const std::vector<uint32_t>& on, const std::vector<uint32_t>& off, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t i = size_t(y + 240) * 800 + size_t(x + 400);
            n += brightness(on[i]) - brightness(off[i]) > 90;
        }
    return n;
}

// Lit pixels in a 9 x 9 box about the point at distance d along the angle from o.
int litAlong(const std::vector<uint32_t>& on, const std::vector<uint32_t>& off, const Vector& o, float angle,
             float d) {
    const int x = int(std::lround(o.x + d * std::cos(angle)));
    const int y = int(std::lround(o.y + d * std::sin(angle)));
    return litIn(on, off, x - 4, x + 4, y - 4, y + 4);
}

}  // namespace

TEST(TimedBeamFrame, ArcAtFullAndHalfStrength) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    TimedBeamFrame b;
    const Vector at(-300.0f, 100.0f);
    auto* arc = b.make<BulletElectricityArcBeam1>(
        [&](BulletElectricityArcBeam1* a) { a->construct(b.anchor, at, 0.0f, 0.0f, 0.25, 0.05); });
    // Progress 0.025: half strength.
    b.f.rig.step(5);
    std::vector<uint32_t> halfOn, halfOff, fullOn, fullOff;
    b.shoot(arc, "timed-beam-arc-half.png", &halfOn, &halfOff);
    // Fully on.
    b.f.rig.step(25);
    b.shoot(arc, "timed-beam-arc-full.png", &fullOn, &fullOff);
    // Along the line from its start to the right edge, a band about 256 wide
    // (its harmful width) with the swinging core; nothing far below it,
    // nothing behind its start.
    for (float d : {50.0f, 300.0f, 600.0f}) EXPECT_GT(litAlong(fullOn, fullOff, at, 0.0f, d), 0) << d;
    EXPECT_EQ(litIn(fullOn, fullOff, -390, 390, -230, -150), 0);
    EXPECT_EQ(litIn(fullOn, fullOff, -390, -320, 0, 200), 0);
    // Half as thick at half strength.
    const int full = litIn(fullOn, fullOff, -250, 350, 0, 200);
    const int half = litIn(halfOn, halfOff, -250, 350, 0, 200);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, full * 3 / 4);
}

TEST(TimedBeamFrame, ForceFieldRing) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    TimedBeamFrame b;
    const Vector at(0.0f, 20.0f);
    // Full after 0.2 s.
    auto* field = b.make<BulletForceFieldElectro>(
        [&](BulletForceFieldElectro* ff) { ff->construct(b.anchor, at, 0.0f, 150.0f, 0.5, 0.1); });
    b.f.rig.step(20);
    std::vector<uint32_t> on, off;
    b.shoot(field, "timed-beam-force-field.png", &on, &off);
    // The ring about radius 150 all the way round; inside and outside dark.
    int lit = 0;
    for (int k = 0; k < 16; ++k) lit += litAlong(on, off, at, float(k) * TWO_PI / 16.0f, 150.0f) > 0;
    EXPECT_GE(lit, 14);
    EXPECT_EQ(litIn(on, off, -60, 60, -40, 80), 0);
    EXPECT_EQ(litIn(on, off, 260, 390, -200, 200), 0);
    EXPECT_EQ(litIn(on, off, -390, -260, -200, 200), 0);
}

TEST(TimedBeamFrame, TaperAndItsSweepingKind) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    {
        TimedBeamFrame b;
        const Vector at(0.0f, -150.0f);
        // Straight up, fully open after 0.125 s.
        auto* taper = b.make<BulletTaperBlue>(
            [&](BulletTaperBlue* t) { t->construct(b.anchor, at, 0.0f, PI / 2, PI / 16, 2.0, 0.25); });
        b.f.rig.step(12);
        std::vector<uint32_t> on, off;
        b.shoot(taper, "timed-beam-taper.png", &on, &off);
        for (float d : {40.0f, 200.0f, 360.0f}) EXPECT_GT(litAlong(on, off, at, PI / 2, d), 0) << d;
        // Wider far out: 16 at its start, about 16 + 0.2 x its length.
        EXPECT_GT(litIn(on, off, -50, 50, 200, 200), litIn(on, off, -50, 50, -120, -120));
        EXPECT_EQ(litIn(on, off, -390, -150, -230, 230), 0);
        EXPECT_EQ(litIn(on, off, 150, 390, -230, 230), 0);
        EXPECT_EQ(litIn(on, off, -50, 50, -230, -170), 0);
    }
    {
        TimedBeamFrame b;
        const Vector at(-200.0f, -150.0f);
        // From 0.5 rad by 2 pi / 5 over 2 s; half way it faces 0.5 + pi / 5.
        auto* taper = b.make<BulletTaperVariantElectro>([&](BulletTaperVariantElectro* t) {
            t->construct(b.anchor, at, 0.0f, 0.5f, 0.5f + 2 * PI / 5, PI / 16, 0.5, 0.25);
        });
        b.f.rig.step(50);
        std::vector<uint32_t> on, off;
        b.shoot(taper, "timed-beam-taper-sweep.png", &on, &off);
        const float facing = 0.5f + PI / 5;
        for (float d : {60.0f, 200.0f, 320.0f}) EXPECT_GT(litAlong(on, off, at, facing, d), 0) << d;
        // Not along its start or end headings far out, nor behind it.
        EXPECT_EQ(litAlong(on, off, at, 0.5f, 300.0f), 0);
        EXPECT_EQ(litAlong(on, off, at, 0.5f + 2 * PI / 5, 300.0f), 0);
        EXPECT_EQ(litIn(on, off, -390, -260, -230, -180), 0);
    }
}
