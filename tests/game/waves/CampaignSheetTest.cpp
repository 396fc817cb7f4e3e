// The contact sheet of the campaign's scripted waves: each of the 72
// scripted indices started in turn in a local game whose client draws into
// a headless window with the data set's pictures, nothing shot; one client
// frame 6 s into each wave's play, the frames side by side in one picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/controller/GameController.h"
#include "game/vocabulary/ControllerState.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"
#include "support/ScriptedIndices.h"
#include "support/WaveFrameRig.h"

namespace {

constexpr int kSheetWidth = 800, kSheetHeight = 480;
// Tiles of a quarter of the frame, nine to a row.
constexpr int kSheetScale = 4;
constexpr int kSheetColumns = 9;
constexpr int kSheetTileWidth = kSheetWidth / kSheetScale, kSheetTileHeight = kSheetHeight / kSheetScale;
// Scripts that build nothing yet: they end in their first frame of play.
const std::set<int32_t> kSheetEmptyScripts = {42, 115};
// Frames of play before the picture: 6 s.
constexpr int kSheetPlayFrames = 300;

// Pixels brighter than the starfield's dim stars (bytes red, green, blue).
int sheetBrightPixels(const std::vector<uint32_t>& frame) {
    int n = 0;
    for (uint32_t p : frame) n += int(p & 0xff) + int((p >> 8) & 0xff) + int((p >> 16) & 0xff) > 360 ? 1 : 0;
    return n;
}

}  // namespace

TEST(CampaignSheet, EveryScriptedWaveShowsItsOwnFrameSixSecondsIntoPlay) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    WaveFrameRig f;
    GameController* gc = f.gs();
    ASSERT_NE(gc, nullptr);
    // The bare starfield: no wave yet.
    f.step(kSheetPlayFrames);
    f.draw();
    const int bareBright = sheetBrightPixels(f.readFrame());

    const int rows = (int(kScriptedIndices.size()) + kSheetColumns - 1) / kSheetColumns;
    const int sheetWidth = kSheetColumns * kSheetTileWidth, sheetHeight = rows * kSheetTileHeight;
    std::vector<uint32_t> sheet(size_t(sheetWidth) * size_t(sheetHeight), 0xff000000u);
    for (size_t n = 0; n < kScriptedIndices.size(); ++n) {
        const int32_t index = kScriptedIndices[n];
        SCOPED_TRACE(index);
        f.startWave(index);
        for (int i = 0; i < 400 && gc->state < GC_PLAY; ++i) f.step(1);
        ASSERT_GE(gc->state, GC_PLAY);
        f.step(kSheetPlayFrames);
        f.draw();
        const std::vector<uint32_t> frame = f.readFrame();
        std::set<uint32_t> colours;
        for (uint32_t p : frame) {
            colours.insert(p & 0xffffffu);
            if (colours.size() > 1) break;
        }
        EXPECT_GT(colours.size(), 1u) << "a single colour";
        if (!kSheetEmptyScripts.count(index)) {
            EXPECT_GT(sheetBrightPixels(frame), bareBright + 200) << "no more than the bare starfield";
        }
        // The tile: every fourth pixel; the sheet's top row of tiles first.
        const int column = int(n) % kSheetColumns, row = rows - 1 - int(n) / kSheetColumns;
        for (int y = 0; y < kSheetTileHeight; ++y)
            for (int x = 0; x < kSheetTileWidth; ++x)
                sheet[size_t(row * kSheetTileHeight + y) * size_t(sheetWidth) + size_t(column * kSheetTileWidth + x)] =
                    frame[size_t(y * kSheetScale) * kSheetWidth + size_t(x * kSheetScale)];
        // The wave ends; the next one starts from a clear field.
        f.rig.onServer([&] { gc->gotoState(GC_WAVEEND, 0); });
        f.step(2);
    }
    EXPECT_TRUE(writePng(testOutputPath("campaign-sheet.png"), sheetWidth, sheetHeight, sheet));
}
