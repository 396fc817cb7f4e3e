// One frame of a local game's client drawn headless from the generated data
// set: three corn cobs at heat 0, 0.5 and 1, a corn firework trailing
// glints and a food bubble with its food. Read back, saved as a PNG for
// review, and checked by drawing the same world again with parts hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CornRig.h"
#include "fx/GlintEffect.h"
#include "game/controller/GameController.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

// The frame as HudFrameRig reads it: 800 x 480, bottom row first, one
// logical unit a pixel with (0, 0) in the middle.
struct CornFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

int cornChannel(uint32_t p, int k) { return int((p >> (8 * k)) & 255); }

int cornFrameGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int k = 0; k < 3; ++k) gap = std::max(gap, std::abs(cornChannel(a, k) - cornChannel(b, k)));
    return gap;
}

// What an object adds to the empty frame inside a box: the pixels that
// change visibly, and the sums of the added red, green and blue.
struct Added {
    int pixels = 0;
    long sum[3] = {0, 0, 0};
};

Added addedIn(const CornFrame& with, const CornFrame& without, int cx, int cy, int rx, int ry) {
    Added a;
    for (int y = cy - ry; y <= cy + ry; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const uint32_t p = with.at(x, y), q = without.at(x, y);
            if (cornFrameGap(p, q) <= 40) continue;
            ++a.pixels;
            for (int k = 0; k < 3; ++k) a.sum[k] += std::max(0, cornChannel(p, k) - cornChannel(q, k));
        }
    return a;
}

}  // namespace

TEST(CornFrame, CobsFireworkAndBubbleFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();

    // Three still, level cobs in the middle band, where the heat holds; the
    // hottest just short of 1, where it would pop, and as red as at 1.
    const float heats[3] = {0.0f, 0.5f, 0.999f};
    const int cobX[3] = {-250, 0, 250};
    constexpr int COB_Y = 110;
    Corn* cobs[3] = {};
    for (int i = 0; i < 3; ++i)
        cobs[i] = CornRig::placeCorn(rig, Vector(float(cobX[i]), float(COB_Y)), 0.0f, 0.0f, 1.0f, 0.0f);
    CornFirework* firework =
        CornRig::launchFirework<CornFirework>(rig, Vector(-380.0f, -110.0f), Vector(-60.0f, -110.0f), 2.0, 1.0f, 30.0f);
    FoodBubble* bubble = CornRig::placeBubble(rig, 0, Vector(220.0f, -110.0f));
    rig.step(2);
    Corn* cobTwins[3] = {};
    for (int i = 0; i < 3; ++i) {
        cobTwins[i] = rig.twinOnClient(cobs[i]);
        ASSERT_NE(cobTwins[i], nullptr);
        for (Corn* c : {cobs[i], cobTwins[i]}) {
            ASSERT_EQ(c->heatRate, 0.0f);
            c->heat = heats[i];
            c->spin = 0.0f;
            c->rotation.z = 0.0f;
        }
    }
    // Half a second of flight: a trail of glints behind the firework.
    rig.step(25);
    CornFirework* fireworkTwin = rig.twinOnClient(firework);
    FoodBubble* bubbleTwin = rig.twinOnClient(bubble);
    ASSERT_NE(fireworkTwin, nullptr);
    ASSERT_NE(bubbleTwin, nullptr);
    EXPECT_EQ(cobTwins[1]->color, 0xFF7F7FFFu);
    EXPECT_EQ(cobTwins[2]->color, 0xFF0000FFu);
    const std::vector<GlintEffect*> glints = CornRig::inLayer<GlintEffect>(controllers[1], LAYER_EFFECTS_MIDDLE);
    EXPECT_GE(glints.size(), 6u);

    struct Hidden {
        bool bCobs = false, bFirework = false, bGlints = false, bBubble = false, bFood = false;
    };
    OqaBase* middle = controllers[1]->getLayer(LAYER_EFFECTS_MIDDLE);
    auto drawWith = [&](Hidden h, const char* png) {
        for (Corn* c : cobTwins) c->bHidden = h.bCobs;
        fireworkTwin->bHidden = h.bFirework;
        bubbleTwin->bHidden = h.bBubble;
        bubbleTwin->foodVisual.bHidden = h.bFood;
        // The glints leave the layer for the drawing and come back after it.
        std::vector<OqaBase*> taken;
        if (h.bGlints)
            for (GlintEffect* g : glints) {
                middle->removeChild(g);
                taken.push_back(g);
            }
        f.draw();
        if (png) {
            EXPECT_TRUE(f.save(testOutputPath(png)));
        }
        for (OqaBase* g : taken) middle->appendChild(g);
        for (Corn* c : cobTwins) c->bHidden = false;
        fireworkTwin->bHidden = false;
        bubbleTwin->bHidden = false;
        bubbleTwin->foodVisual.bHidden = false;
        return CornFrame{f.readFrame()};
    };
    const CornFrame whole = drawWith({}, "corn-frame.png");
    const CornFrame noCobs = drawWith({.bCobs = true}, nullptr);
    const CornFrame noGlints = drawWith({.bGlints = true}, nullptr);
    const CornFrame noFirework = drawWith({.bFirework = true}, nullptr);
    const CornFrame noFood = drawWith({.bFood = true}, nullptr);
    const CornFrame noBubble = drawWith({.bBubble = true}, nullptr);

    // The cobs: drawn white to red. The heat 0 cob shows the picture's own
    // yellow; at 0.5 green and blue are halved (0xFF7F7FFF); at 1 only red is left.
    Added cob[3];
    for (int i = 0; i < 3; ++i) {
        cob[i] = addedIn(whole, noCobs, cobX[i], COB_Y, 95, 30);
        EXPECT_GT(cob[i].pixels, 2000) << i;
    }
    const double greenPerRed0 = double(cob[0].sum[1]) / double(cob[0].sum[0]);
    const double greenPerRedHalf = double(cob[1].sum[1]) / double(cob[1].sum[0]);
    const double greenPerRed1 = double(cob[2].sum[1]) / double(cob[2].sum[0]);
    EXPECT_GT(greenPerRed0, 0.6);
    EXPECT_NEAR(greenPerRedHalf, 0.5 * greenPerRed0, 0.06);
    EXPECT_LT(greenPerRed1, 0.03);
    EXPECT_LT(double(cob[2].sum[2]) / double(cob[2].sum[0]), 0.03);
    // The red is the picture's at every heat.
    EXPECT_NEAR(double(cob[2].sum[0]) / double(cob[0].sum[0]), 1.0, 0.1);

    // The firework and its glints behind it, to the left.
    const Vector fw = fireworkTwin->position;
    EXPECT_GT(addedIn(whole, noFirework, int(fw.x), int(fw.y), 95, 30).pixels, 1000);
    EXPECT_GT(addedIn(whole, noGlints, int(fw.x) - 60, int(fw.y), 120, 40).pixels, 6);
    EXPECT_EQ(addedIn(whole, noGlints, 200, 110, 150, 60).pixels, 0);

    // The bubble with the food inside: the food alone changes the middle,
    // warm (more red than blue).
    const Added food = addedIn(whole, noFood, 220, -110, 20, 20);
    EXPECT_GT(food.pixels, 150);
    EXPECT_GT(food.sum[0], food.sum[2]);
    EXPECT_GT(addedIn(whole, noBubble, 220, -110, 60, 60).pixels, food.pixels + 200);
}
