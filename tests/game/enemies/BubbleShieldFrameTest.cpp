// One frame of a local game's client drawn headless from the generated data
// set: a bubble shield sitting on a chick, and a popped one on another chick.
// Read back, saved as a PNG for review, and checked by drawing the same
// world again with parts hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

// The frame as HudFrameRig reads it: 800 x 480, bottom row first, one
// logical unit a pixel with (0, 0) in the middle.
struct BubbleFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

int bubbleFrameGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift < 24; shift += 8)
        gap = std::max(gap, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return gap;
}

// Pixels of the box where two frames differ visibly.
int bubbleFrameChanged(const BubbleFrame& a, const BubbleFrame& b, int cx, int cy, int r) {
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) n += bubbleFrameGap(a.at(x, y), b.at(x, y)) > 40 ? 1 : 0;
    return n;
}

}  // namespace

TEST(BubbleShieldFrame, BubbleOnAChickFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();

    constexpr float RADIUS = 40.0f;
    const Vector places[2] = {Vector(-120.0f, 0.0f), Vector(120.0f, 0.0f)};
    Chick* chicks[2] = {};
    BubbleShield* bubbles[2] = {};
    rig.onServer([&] {
        OqaBase* enemies = controllers[0]->getLayer(LAYER_ENEMIES);
        for (int i = 0; i < 2; ++i) {
            chicks[i] = createInOrder<Chick>(
                new Chick(), enemies, [](Chick* c) { ChickConstructRPC::send(c); },
                [&](Chick* c) { NavigatorJumpToRPC::send(c->navigator.get(), places[i], HALF_PI, nullptr); });
            // The first stays up; the second pops at once and stays popped.
            const double delay = i == 0 ? 999.0 : 0.0;
            bubbles[i] = createInOrder<BubbleShield>(
                new BubbleShield(), enemies,
                [&](BubbleShield* b) { b->construct(chicks[i], nullptr, RADIUS, delay, 999.0, 999.0); },
                [&](BubbleShield* b) {
                    NavigatorJumpToRPC::send(b->navigator.get(), Vector(0.0f, 0.0f), 0.0f, chicks[i]);
                });
        }
    });
    rig.step(3);

    Chick* chickTwins[2] = {rig.twinOnClient(chicks[0]), rig.twinOnClient(chicks[1])};
    BubbleShield* bubbleTwins[2] = {rig.twinOnClient(bubbles[0]), rig.twinOnClient(bubbles[1])};
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(chickTwins[i], nullptr);
        ASSERT_NE(bubbleTwins[i], nullptr);
        // The bubble sits on its chick.
        EXPECT_EQ(bubbleTwins[i]->position, chickTwins[i]->position);
    }
    EXPECT_FALSE(bubbleTwins[0]->bHidden);
    EXPECT_TRUE(bubbleTwins[1]->bHidden);
    // The data set's bubble is 64 wide: radius 40 is a scale of 1.25.
    EXPECT_EQ(bubbleTwins[0]->scale, Vector(1.25f, 1.25f, 1.0f));

    auto drawWith = [&](bool bChicks, bool bBubbles, const char* png) {
        const bool wasHidden[2] = {bubbleTwins[0]->bHidden != 0, bubbleTwins[1]->bHidden != 0};
        for (int i = 0; i < 2; ++i) {
            chickTwins[i]->bHidden = !bChicks;
            if (!bBubbles) bubbleTwins[i]->bHidden = true;
        }
        f.draw();
        if (png) {
            EXPECT_TRUE(f.save(testOutputPath(png)));
        }
        BubbleFrame frame{f.readFrame()};
        for (int i = 0; i < 2; ++i) {
            chickTwins[i]->bHidden = false;
            bubbleTwins[i]->bHidden = wasHidden[i];
        }
        return frame;
    };
    const BubbleFrame whole = drawWith(true, true, "bubble-shield-frame.png");
    const BubbleFrame chicksOnly = drawWith(true, false, nullptr);
    const BubbleFrame bubblesOnly = drawWith(false, true, nullptr);
    const BubbleFrame empty = drawWith(false, false, nullptr);

    const int cx = int(places[0].x);
    const int cy = int(places[0].y);
    // The outline: at 0.9 of the radius, all the way round, light and bluish.
    int ringLit = 0;
    for (int k = 0; k < 32; ++k) {
        const float a = TWO_PI * float(k) / 32.0f;
        bool bFound = false;
        for (float r = 0.8f * RADIUS; r <= 1.0f * RADIUS && !bFound; r += 1.0f) {
            const int x = cx + int(std::lround(r * std::cos(a)));
            const int y = cy + int(std::lround(r * std::sin(a)));
            const uint32_t p = bubblesOnly.at(x, y);
            const int red = int(p & 255), blue = int((p >> 16) & 255);
            bFound = bubbleFrameGap(p, empty.at(x, y)) > 60 && blue >= red && blue > 120;
        }
        ringLit += bFound ? 1 : 0;
    }
    EXPECT_GE(ringLit, 30);
    // Nothing of the bubble outside its radius.
    EXPECT_EQ(bubbleFrameChanged(bubblesOnly, empty, cx, cy, int(RADIUS) + 20) -
                  bubbleFrameChanged(bubblesOnly, empty, cx, cy, int(RADIUS) + 2),
              0);
    // The chick shows through the bubble: inside, the whole frame keeps most
    // of what the chick alone changes.
    const int chickAlone = bubbleFrameChanged(chicksOnly, empty, cx, cy, 20);
    EXPECT_GT(chickAlone, 200);
    EXPECT_GT(bubbleFrameChanged(whole, empty, cx, cy, 20), chickAlone * 9 / 10);
    // The popped bubble draws nothing.
    EXPECT_EQ(bubbleFrameChanged(whole, chicksOnly, int(places[1].x), int(places[1].y), int(RADIUS) + 10), 0);
    EXPECT_GT(bubbleFrameChanged(whole, empty, int(places[1].x), int(places[1].y), 20), 200);
}
