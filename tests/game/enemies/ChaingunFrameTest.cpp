// One frame of a local game's client drawn headless from the generated data
// set: a chaingun at half damage the frame after a shot. Read back, saved as
// a PNG for review; the flash burns ahead of the barrel and the damage
// overlay covers one half of the base.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/controller/GameController.h"
#include "game/enemies/Chaingun.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/Egg5.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

struct ChaingunFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

int chaingunFrameEggs(OqaBase* layer) {
    int n = 0;
    for (BasicLink* link = layer->firstChild; link; link = link->next)
        n += dynamic_cast<Egg5*>(static_cast<OqaBase*>(link)) != nullptr;
    return n;
}

// Pixels that differ between two frames, as offsets along and across the heading from the centre.
struct Offsets {
    std::vector<float> along, across;
};

Offsets chaingunFrameDiffers(const ChaingunFrame& a, const ChaingunFrame& b, const Vector& centre, float heading,
                             int r) {
    Offsets out;
    const float c = std::cos(heading), s = std::sin(heading);
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const int px = int(std::lround(centre.x)) + x, py = int(std::lround(centre.y)) + y;
            if (a.at(px, py) == b.at(px, py)) continue;
            const float dx = float(px) - centre.x, dy = float(py) - centre.y;
            out.along.push_back(dx * c + dy * s);
            out.across.push_back(-dx * s + dy * c);
        }
    return out;
}

}  // namespace

TEST(ChaingunFrame, HalfDamagedChaingunFiringFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();

    Chaingun* gun = nullptr;
    rig.onServer([&] {
        gun = createInOrder<Chaingun>(
            new Chaingun(), controllers[0]->getLayer(LAYER_ENEMIES),
            [](Chaingun* c) { c->construct(1, 0.3, 0.3, 1.0, 0.0f); },
            [](Chaingun* c) { NavigatorJumpToRPC::send(c->navigator.get(), Vector(-120.0f, 20.0f), 0.0f, nullptr); });
        gun->takeDamage(nullptr, nullptr, gun->maxHitPoints / 2, 1, false, nullptr, gun->position);
    });
    rig.step(2);
    Chaingun* shown = rig.twinOnClient(gun);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->hitPoints * 2, shown->maxHitPoints);
    // Up to the frame of the first shot.
    OqaBase* eggs = controllers[1]->getLayer(LAYER_ENEMY_BULLETS);
    for (int frame = 0; frame < 60 && chaingunFrameEggs(eggs) == 0; ++frame) rig.step(1);
    ASSERT_EQ(chaingunFrameEggs(eggs), 1);
    ASSERT_GT(shown->flashValue.value, 0.9f);
    const float heading = shown->rotation.z;
    const Vector centre = shown->position;

    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("chaingun-frame.png")));
    const ChaingunFrame whole{f.readFrame()};
    shown->muzzleFlash.bHidden = true;
    f.draw();
    const ChaingunFrame noFlash{f.readFrame()};
    shown->muzzleFlash.bHidden = false;
    shown->damageOverlay.bHidden = true;
    f.draw();
    const ChaingunFrame noOverlay{f.readFrame()};
    shown->damageOverlay.bHidden = false;
    shown->bHidden = true;
    f.draw();
    const ChaingunFrame empty{f.readFrame()};
    shown->bHidden = false;

    // The chaingun shows, barrel included out to its muzzle.
    const Offsets body = chaingunFrameDiffers(whole, empty, centre, heading, 100);
    int barrel = 0;
    for (size_t i = 0; i < body.along.size(); ++i)
        barrel += body.along[i] > 40.0f && body.along[i] < 68.0f && std::abs(body.across[i]) < 6.0f;
    EXPECT_GT(barrel, 60);

    // The flash: most of it lies ahead of the muzzle, none behind the pivot.
    const Offsets flash = chaingunFrameDiffers(whole, noFlash, centre, heading, 100);
    ASSERT_GT(flash.along.size(), 100u);
    size_t ahead = 0, behind = 0;
    for (float d : flash.along) {
        ahead += d > 70.0f;
        behind += d < 0.0f;
    }
    EXPECT_GT(ahead * 2, flash.along.size());
    EXPECT_EQ(behind, 0u);

    // The overlay at half damage: one half of the base's picture, on one side.
    const Offsets overlay = chaingunFrameDiffers(whole, noOverlay, centre, heading, 60);
    ASSERT_GT(overlay.across.size(), 20u);
    size_t upper = 0, lower = 0;
    for (float d : overlay.across) {
        upper += d > 1.5f;
        lower += d < -1.5f;
    }
    EXPECT_EQ(lower, 0u);
    EXPECT_GT(upper, 20u);
}
