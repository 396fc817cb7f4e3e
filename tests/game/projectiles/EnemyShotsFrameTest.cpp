// One frame of a local game's client drawn headless from the data set with
// the enemies' shots: each bolt kind, an energy ball, a grown pollen seed, a
// knife, a torpedo trailing bubbles and a grenade's blast. Read back, saved
// as a PNG for review and checked at each shot's place against the frame
// drawn before they came.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/effects/AirBubble.h"
#include "game/framework/CreateInOrder.h"
#include "game/program/GameGlobal.h"
#include "game/projectiles/BulletBolt1.h"
#include "game/projectiles/BulletBolt2.h"
#include "game/projectiles/BulletBolt3.h"
#include "game/projectiles/BulletBolt4.h"
#include "game/projectiles/BulletBolt5.h"
#include "game/projectiles/BulletEnergyBall.h"
#include "game/projectiles/BulletGrenade.h"
#include "game/projectiles/BulletPollen.h"
#include "game/projectiles/BulletRamboKnife.h"
#include "game/projectiles/BulletTorpedo.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

// 800 x 480, bottom row first; x from -400, y from -240.
struct ShotsFrame {
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[size_t(y + 240) * 800 + size_t(x + 400)]; }
};

int shotsChannel(uint32_t p, int i) { return int((p >> (8 * i)) & 255); }

// Pixels in the box around (cx, cy) that differ from the empty frame and pass the test on (r, g, b).
int shotsShowing(const ShotsFrame& f, const ShotsFrame& empty, int cx, int cy, int r,
                 const std::function<bool(int, int, int)>& test) {
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            const uint32_t a = f.at(x, y), b = empty.at(x, y);
            int gap = 0;
            for (int i = 0; i < 3; ++i) gap = std::max(gap, std::abs(shotsChannel(a, i) - shotsChannel(b, i)));
            if (gap > 40 && test(shotsChannel(a, 0), shotsChannel(a, 1), shotsChannel(a, 2))) ++n;
        }
    return n;
}

}  // namespace

TEST(EnemyShotsFrame, EachShotFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    rig.global->config.detailLevel = 1;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();
    f.draw();
    const ShotsFrame empty{f.readFrame()};

    OqaBase* layer = controllers[0]->getLayer(LAYER_ENEMY_BULLETS);
    auto make = [&](auto* object, auto construct) {
        using T = std::remove_pointer_t<decltype(object)>;
        T* made = nullptr;
        rig.onServer([&] { made = createInOrder(object, layer, construct); });
        return made;
    };
    // The bolts in a row, twice their size, standing.
    constexpr int BOLT_ROW = 150;
    make(new BulletBolt1(), [](BulletBolt1* b) { b->construct(0x80008000u, 0xff80ff00u, Vector(-300.0f, BOLT_ROW), 0.0f, 0.0f, 0.0f, 2.0f); });
    make(new BulletBolt2(), [](BulletBolt2* b) { b->construct(0x800000ffu, 0xffff8000u, Vector(-150.0f, BOLT_ROW), 0.0f, 0.0f, 0.0f, 2.0f); });
    make(new BulletBolt3(), [](BulletBolt3* b) { b->construct(0xff00ff00u, Vector(0.0f, BOLT_ROW), 0.0f, 0.0f, 0.0f, 2.0f); });
    make(new BulletBolt4(), [](BulletBolt4* b) { b->construct(0xffff00ffu, Vector(150.0f, BOLT_ROW), 0.0f, 0.0f, 0.0f, 2.0f); });
    make(new BulletBolt5(), [](BulletBolt5* b) { b->construct(0xff80ffffu, Vector(300.0f, BOLT_ROW), 0.0f, 0.0f, 0.0f, 2.0f); });
    // The thrown ones.
    constexpr int THROWN_ROW = 20;
    make(new BulletEnergyBall(), [](BulletEnergyBall* b) { b->construct(0xffffffffu, Vector(-300.0f, THROWN_ROW), 0.0f, 0.0f, 0.0f, 1.0f); });
    make(new BulletRamboKnife(), [](BulletRamboKnife* k) { k->construct(Vector(-120.0f, THROWN_ROW), 0.0f, 0.3f, 0.0f); });
    BulletTorpedo* torpedo = make(new BulletTorpedo(), [](BulletTorpedo* t) { t->construct(Vector(80.0f, THROWN_ROW), 0.0f, PI, 10.0f); });
    // Grown after a second, 64 below where it started.
    make(new BulletPollen(), [](BulletPollen* p) { p->construct(Vector(300.0f, THROWN_ROW + 64.0f), 0.0f, 0.0f, 0.0f); });
    rig.step(45);
    // A grenade's blast below, a few frames old.
    constexpr int BLAST_ROW = -150;
    BulletGrenade* grenade = make(new BulletGrenade(), [](BulletGrenade* g) { g->construct(Vector(0.0f, BLAST_ROW), 0.0f); });
    const int32_t grenadeUid = grenade->objectUID;
    rig.onServer([&] { grenade->explode(Vector(0.0f, BLAST_ROW), 0.0f); });
    rig.step(6);
    EXPECT_EQ(rig.client->lookupObject(grenadeUid), nullptr);
    BulletTorpedo* shownTorpedo = rig.twinOnClient(torpedo);
    ASSERT_NE(shownTorpedo, nullptr);
    int bubbles = 0;
    for (BasicLink* l = controllers[1]->getLayer(LAYER_EFFECTS_BACK)->firstChild; l; l = l->next)
        bubbles += dynamic_cast<AirBubble*>(static_cast<OqaBase*>(l)) ? 1 : 0;
    EXPECT_GT(bubbles, 4);

    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("enemy-shots-frame.png")));
    const ShotsFrame frame{f.readFrame()};
    // The blast four times enlarged, for review.
    std::vector<uint32_t> zoomed(400 * 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) zoomed[size_t(y) * 400 + size_t(x)] = frame.at(-50 + x / 4, BLAST_ROW - 50 + y / 4);
    EXPECT_TRUE(writePng(testOutputPath("enemy-shots-frame-blast.png"), 400, 400, zoomed));
    auto any = [](int, int, int) { return true; };
    struct Check {
        const char* name;
        int x, y, r;
        std::function<bool(int, int, int)> test;
        int least;
    };
    const int tx = int(shownTorpedo->position.x);
    const Check checks[] = {
        {"saucer bolt, lime front", -300, BOLT_ROW, 14, [](int r, int g, int b) { return g > 150 && g > b + 80 && g > r; }, 20},
        {"unfired bolt, orange front", -150, BOLT_ROW, 14, [](int r, int, int b) { return r > 150 && r > b + 80; }, 20},
        {"astronaut bolt, green", 0, BOLT_ROW, 14, [](int r, int g, int b) { return g > 120 && g > r + 60 && g > b + 60; }, 20},
        {"metal chicken bolt, magenta", 150, BOLT_ROW, 14, [](int r, int g, int b) { return r > 120 && b > 120 && g + 60 < std::min(r, b); }, 20},
        {"sphere bolt, pale cyan", 300, BOLT_ROW, 14, [](int r, int g, int b) { return g > 150 && b > 150 && r + 30 < g; }, 20},
        {"energy ball, bright golden core", -300, THROWN_ROW, 6, [](int r, int g, int b) { return r > 220 && g > 170 && b < g; }, 20},
        {"energy ball, orange corona", -300, THROWN_ROW, 40, [](int r, int g, int b) { return r > b + 60 && g > b; }, 40},
        {"knife", -120, THROWN_ROW, 20, any, 30},
        {"torpedo", tx, THROWN_ROW, 14, any, 30},
        // They rise 64 units a second from the propeller.
        {"bubbles above it", tx + 20, THROWN_ROW + 40, 20, [](int, int g, int b) { return b > 120 && g > 100; }, 10},
        {"pollen", 300, THROWN_ROW, 20, any, 20},
        {"blast, red and yellow", 0, BLAST_ROW, 40, [](int r, int, int b) { return r > 120 && r > b + 60; }, 100},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(shotsShowing(frame, empty, c.x, c.y, c.r, c.test), c.least);
        // Nothing there in the empty frame that passes the same test.
        EXPECT_EQ(shotsShowing(empty, empty, c.x, c.y, c.r, c.test), 0);
    }
}
