// The table of screen tests (ScreenTable.cpp) over the program's own F9
// pictures, every one of tests/data/shots (taken by the end-to-end suites,
// the ship's explosion and "Game Over!" in a game played by hand under
// Xvfb; its screen named by its file name up to the first dot): each test
// holds on the screens the table names for it and on no other one. The story
// scenes are among them, the feathers' scene with feathers in the top left
// strip (the picture that once passed for the wave) and again with
// feathers in every corner.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ClosingSceneShots.h"
#include "support/ScreenTable.h"
#include "support/ShotPixels.h"

namespace {

const std::string SHOTS = std::string(OQA_SOURCE_DIR) + "/tests/data/shots/";

EndToEnd::Picture shot(const std::string& name) { return EndToEnd::readPicture(SHOTS + name + ".jpg"); }

// A box of the picture laid over another place of it, the lighter of the
// two kept channel by channel (feathers drawn over what is there).
void lightenBoxInto(EndToEnd::Picture& p, int left, int bottom, int right, int top, int toLeft, int toBottom) {
    const EndToEnd::Picture from = p;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) {
            const int px = EndToEnd::WINDOW_WIDTH / 2 + toLeft + (x - left);
            const int py = EndToEnd::WINDOW_HEIGHT / 2 - (toBottom + (y - bottom));
            if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
            uint32_t& to = p.pixels[size_t(py) * size_t(p.width) + size_t(px)];
            const uint32_t c = from.at(x, y);
            uint32_t lighter = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                lighter |= std::max((to >> shift) & 0xFFu, (c >> shift) & 0xFFu) << shift;
            to = lighter;
        }
}

// The feathers' scene with the feathers of its top right (220 x 130) laid
// over each of its four corners too.
EndToEnd::Picture feathersInEveryCorner() {
    EndToEnd::Picture p = shot("story-feathers");
    for (int toLeft : {-400, 180})
        for (int toBottom : {-240, 110}) lightenBoxInto(p, 170, 60, 390, 190, toLeft, toBottom);
    return p;
}

EndToEnd::Picture blackFrame() {
    EndToEnd::Picture p;
    p.width = EndToEnd::WINDOW_WIDTH;
    p.height = EndToEnd::WINDOW_HEIGHT;
    p.pixels.assign(size_t(p.width) * size_t(p.height), 0xFF000000u);
    return p;
}

// The table's pictures: every file of tests/data/shots, its screen named by
// its file name up to the first dot, and two made from them.
struct Screen {
    std::string name;
    std::string label;
    EndToEnd::Picture picture;
};

std::string labelOf(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }

std::vector<Screen> screens() {
    std::vector<Screen> table;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(SHOTS)) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        table.push_back({file, labelOf(file), EndToEnd::readPicture(SHOTS + file)});
    table.push_back({"story-feathers.jpg with feathers in every corner", "story-feathers", feathersInEveryCorner()});
    table.push_back({"a black frame", "black", blackFrame()});
    return table;
}

bool screenTestHolds(const std::string& name, const EndToEnd::Picture& picture) {
    for (const ScreenTest& test : screenTests())
        if (name == test.name) return test.holds(picture);
    return false;
}

const ScreenKind* kindOf(const std::string& label) {
    for (const ScreenKind& kind : screenKinds())
        if (label == kind.label) return &kind;
    return nullptr;
}

}  // namespace

TEST(ShotPixels, EachScreenTestHoldsOnItsOwnScreensAndOnNoOther) {
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        ASSERT_EQ(screen.picture.width, EndToEnd::WINDOW_WIDTH);
        ASSERT_EQ(screen.picture.height, EndToEnd::WINDOW_HEIGHT);
        const ScreenKind* kind = kindOf(screen.label);
        ASSERT_NE(kind, nullptr) << "no screen " << screen.label << " in the table";
        for (const ScreenTest& test : screenTests()) {
            const bool bExpected =
                std::find(kind->holding.begin(), kind->holding.end(), test.name) != kind->holding.end();
            EXPECT_EQ(test.holds(screen.picture), bExpected) << test.name << " on " << screen.name;
        }
    }
}

// Every screen of the table has a picture, and every test it names is one
// of the table's tests.
TEST(ShotPixels, EveryScreenHasAPictureAndNamesOnlyTheTablesTests) {
    const std::vector<Screen> pictures = screens();
    for (const ScreenKind& kind : screenKinds()) {
        EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(),
                                [&](const Screen& screen) { return screen.label == kind.label; }))
            << "no picture of " << kind.label;
        for (const std::string& name : kind.holding)
            EXPECT_TRUE(std::any_of(screenTests().begin(), screenTests().end(),
                                    [&](const ScreenTest& test) { return name == test.name; }))
                << name << " on " << kind.label;
    }
}

namespace {

// The logical pixel of a picture, to be written.
uint32_t& pixelAt(EndToEnd::Picture& p, int x, int y) {
    return p.pixels[size_t(EndToEnd::WINDOW_HEIGHT / 2 - y) * size_t(p.width) + size_t(EndToEnd::WINDOW_WIDTH / 2 + x)];
}

// The name entry's panel not wholly drawn: from its fill's left end to x,
// the main menu behind it shows between the heading and the typed name.
EndToEnd::Picture nameEntryWithMenuBehind(int right) {
    EndToEnd::Picture p = shot("name-entry");
    const EndToEnd::Picture menu = shot("main-menu");
    for (int y = 20; y < 80; ++y)
        for (int x = -280; x < right; ++x) pixelAt(p, x, y) = menu.at(x, y);
    return p;
}

// The name entry's panel with stars through its fill: white two-pixel
// squares, one in each four-pixel square, a quarter of the fill.
EndToEnd::Picture nameEntryWithStarsThrough() {
    EndToEnd::Picture p = shot("name-entry");
    for (int y = 20; y < 80; ++y)
        for (int x = -280; x < 280; ++x)
            if ((x + 280) % 4 < 2 && (y - 20) % 4 < 2) pixelAt(p, x, y) = 0xFFFFFFFFu;
    return p;
}

}  // namespace

// The name entry's panel must be evenly filled over nine tenths of the box
// between the heading and the typed name: a panel with the menu or stars
// showing through a quarter, a third or just under half of it is no name
// entry; one with a twentieth of its fill spoiled still is.
TEST(ShotPixels, TheNameEntryAsksForAnEvenFillOverNineTenthsOfItsPanel) {
    struct Case {
        const char* name;
        EndToEnd::Picture picture;
        bool bNameEntry;
        // Where the picture's share of evenly filled pixels lies: what the
        // fixture aims at.
        double leastShare, mostShare;
    };
    const Case cases[] = {
        {"as taken", shot("name-entry"), true, 0.9, 1.0},
        {"the menu behind its left twentieth", nameEntryWithMenuBehind(-252), true, 0.9, 1.0},
        {"the menu behind its left third", nameEntryWithMenuBehind(-94), false, 0.5, 0.9},
        {"the menu behind its left 45 hundredths", nameEntryWithMenuBehind(-28), false, 0.5, 0.9},
        {"stars through a quarter of it", nameEntryWithStarsThrough(), false, 0.5, 0.9},
    };
    constexpr double SAMPLES = 280 * 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double share = countShotPixels(c.picture, -280, 20, 280, 80, nameEntryFillColour) / SAMPLES;
        EXPECT_GT(share, c.leastShare);
        EXPECT_LE(share, c.mostShare);
        EXPECT_EQ(showsNameEntry(c.picture), c.bNameEntry) << "evenly filled: " << share;
    }
}

// A picture a wait accepted is judged against the whole table: the main
// menu, as if the career hub's test had accepted it, fails the test, naming
// the main menu's tests; accepted by a wait whose test is not in the table,
// it is the main menu's alone and passes.
TEST(ShotPixels, AnAcceptedPictureThatAnotherScreensTestHoldsOnFailsTheTest) {
    EndToEnd game;
    const EndToEnd::Picture menu = shot("main-menu");
    EXPECT_NONFATAL_FAILURE(noteAcceptedPicture(game, SHOTS + "main-menu.jpg", menu, showsCareerHub),
                            "beside showsCareerHub, showsMenuTitle showsMainMenu also held on");
    noteAcceptedPicture(game, SHOTS + "main-menu.jpg", menu, [](const EndToEnd::Picture& p) { return showsMainMenu(p); });
    EXPECT_TRUE(screensHoldingApart(menu).empty());
}

// An accepted picture must be one screen's: the tests that hold on it all
// lie in one screen's row with the accepted one, and in the awaited
// screen's row when a wait names it. "Game Over!" over the chicks with the
// chapter banner's small line above it holds on the banner's tests and the
// flying wave's, which no one screen has (named beyond the nearest row, the
// first of the table on a tie); the device's scene passes for a story
// scene, but not for the dinner's.
TEST(ShotPixels, AnAcceptedPictureMustBeOneScreensAndTheAwaitedOnesWhenNamed) {
    EndToEnd::Picture bannerOverChicks = shot("game-over");
    const EndToEnd::Picture banner = shot("chapter-banner");
    for (int y = 88; y < 124; ++y)
        for (int x = -100; x < 100; ++x) pixelAt(bannerOverChicks, x, y) = banner.at(x, y);
    ASSERT_TRUE(showsChapterBanner(bannerOverChicks));
    ASSERT_TRUE(showsWaveFlying(bannerOverChicks));
    struct Case {
        const char* name;
        EndToEnd::Picture picture;
        const char* accepted;
        const char* awaited;
        std::vector<std::string> others;
    };
    const Case cases[] = {
        {"the banner over chicks, as the HUD", bannerOverChicks, "showsHud", "", {"showsWaveFlying"}},
        {"the banner over chicks, as a title", bannerOverChicks, "showsGameTitle", "", {"showsWaveFlying"}},
        {"the banner over chicks, as a game over", bannerOverChicks, "showsGameTitle", "game-over",
         {"showsChapterBanner"}},
        {"the banner as the HUD", shot("chapter-banner"), "showsHud", "", {}},
        {"the device as a story scene", shot("story-device"), "showsStoryScene", "", {}},
        {"the device as the dinner", shot("story-device"), "showsStoryScene", "story-dinner", {"showsDevice"}},
        {"the device as the device", shot("story-device"), "showsStoryScene", "story-device", {}},
        {"the rematch as the charge", shot("story-rematch"), "showsStoryScene", "story-charge", {"showsRematch"}},
        {"the dinner as the dinner", shot("story-dinner"), "showsStoryScene", "story-dinner", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(screenTestHolds(c.accepted, c.picture));
        EXPECT_EQ(otherScreensHolding(c.picture, c.accepted, c.awaited), c.others);
    }
    // A wait in an awaited screen's scope is judged by it.
    EndToEnd game;
    const AwaitedScreen dinner("story-dinner");
    EXPECT_NONFATAL_FAILURE(
        noteAcceptedPicture(game, SHOTS + "story-device.jpg", shot("story-device"), showsStoryScene),
        "beside showsStoryScene (awaiting story-dinner), showsDevice also held on");
}
