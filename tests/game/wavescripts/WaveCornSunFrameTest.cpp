// The corn wave (index 17) as a local game's client draws it headless from
// the generated data set, three seconds into play: the sun at full size
// glowing red down over the top edge, above the first cobs drifting in.
// Drawn with and without the sun, read back, saved as a PNG for review and
// compared band by band.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GodCorona.h"
#include "game/controller/GameController.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "game/wavescripts/WaveCornSun.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"

TEST(WaveCornSunFrame, TheFullSunGlowsOverTheTopEdgeAboveTheCobs) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gc();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(f.playWave(17));
    f.step(150);
    auto* wave = dynamic_cast<WaveCornSun*>(gc->getCurrentWave());
    ASSERT_NE(wave, nullptr);
    ASSERT_EQ(wave->state, 1);
    ASSERT_NE(wave->pCorona1.get(), nullptr);
    ASSERT_NE(wave->pCorona2.get(), nullptr);
    EXPECT_EQ(wave->pCorona1->postScale.x, 8.0f);
    EXPECT_EQ(wave->pCorona2->postScale.y, 4.0f);
    // The same frame without the sun, then with it.
    for (ObjectRef<GodCorona>* sun : {&wave->pCorona1, &wave->pCorona2}) sun->get()->bHidden = true;
    f.draw();
    const std::vector<uint32_t> bare = f.readFrame();
    for (ObjectRef<GodCorona>* sun : {&wave->pCorona1, &wave->pCorona2}) sun->get()->bHidden = false;
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("wave-corn-sun.png")));
    const std::vector<uint32_t> lit = f.readFrame();
    ASSERT_EQ(lit.size(), bare.size());
    // Per band of 40 rows from the top: how much redder the sun made it.
    std::vector<double> gain;
    for (int band = 0; band < 12; ++band) {
        double more = 0;
        for (int row = 479 - band * 40; row > 479 - (band + 1) * 40; --row)
            for (int x = 0; x < 800; ++x) {
                const size_t i = static_cast<size_t>(row) * 800 + static_cast<size_t>(x);
                more += static_cast<double>(lit[i] & 0xff) - static_cast<double>(bare[i] & 0xff);
            }
        gain.push_back(more / (40 * 800));
    }
    // The sun's core stays 720 up: its red rim reaches into the top hundred
    // rows, strongest at the edge, and leaves the cobs' part of the field as
    // it was; the cobs are in view.
    EXPECT_GT(gain[0], 2.0);
    EXPECT_GT(gain[1], 0.5);
    for (size_t band = 3; band < gain.size(); ++band) EXPECT_EQ(gain[band], 0.0) << band;
    EXPECT_GT(f.brightPixels({-400, -80, 400, 80}), 200);
}
