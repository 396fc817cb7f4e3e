// A solo game lost end to end, on a display of its own and driven by real X
// input: a pilot flying with the one-life handicap starts a new mission,
// skips its story, and flies into the first wave's chicks, firing, until the
// ship is lost; "Game Over!" shows over the game, the Hall of Fame follows
// with the pilot's entry, and Back leads to the career hub. The saved table
// holds the entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "app/GameConfiguration.h"
#include "app/ProfileData.h"
#include "app/Unlockable.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"
#include "support/ScreenTable.h"
#include "support/ShotPixels.h"
#include "support/TempHome.h"
#include "support/UserDataEngine.h"

namespace {

// The title's big line, told by the log as it shows: its glyphs have flown
// in after half a second; it rests for seven. The window ends before the
// third second, so a line written as the ship's last explosion starts (three
// seconds before the banner) is caught.
constexpr const char* GAME_OVER_LINE = "Title shows \"Game Over!\" at t=";
constexpr ShownWindow GAME_OVER_SHOWN{0.7, 2.8};
constexpr const char* LOST_WAVE_TITLE_LINE = "Title line shows \"Wave 1\" at t=";
constexpr const char* GAME_ENDED_LINE = "Finalizing game.";
// The ship's path into the chicks: logical units, from the bottom to the
// rows at the top and from side to side along them.
constexpr int LOST_BOTTOM_Y = -160;
constexpr int LOST_CHICKS_Y = 150;
constexpr int LOST_ROW_STEP_Y = 60;
constexpr int LOST_ROWS = 3;
constexpr int LOST_SIDE_X = 300;
constexpr int LOST_GLIDE_STEPS = 12;
constexpr double LOST_GLIDE_SECONDS = 1.5;
// How long the ship is flown before the test gives up on losing it.
constexpr int LOST_GLIDE_ROUNDS = 60;
constexpr double LOST_ROUND_WAIT_SECONDS = 2.0;
// Escape presses on the story, each given as long to end it.
constexpr int LOST_ESCAPE_PRESSES = 5;
constexpr double LOST_ESCAPE_WAIT_SECONDS = 3.0;
// The seeded table's scores; a chick shot is worth more.
constexpr int LOST_SEEDED_SCORE = 10;
// The highlighted row's least count of pixels ("Ace", "1", "1,650" in the
// program's pictures has about 500, under the rings too; a white row none).
constexpr int LOST_HIGHLIGHT_PIXELS = 60;
// Sweeps along the bottom, firing, before the ship flies up.
constexpr int LOST_BOTTOM_SWEEPS = 3;

// The Hall of Fame's first row in the highlight's green, paler while the
// rings of the screen's arrival still cross it: the entry just made.
int highlightedFirstRowPixels(const EndToEnd::Picture& p) {
    return countShotPixels(p, -260, 126, 260, 146, [](uint32_t c) {
        return shotGreen(c) > 150 && shotGreen(c) >= shotBlue(c) + 60 && shotGreen(c) >= shotRed(c) + 15;
    });
}

class GameOverEndToEnd : public testing::Test {
protected:
    std::unique_ptr<EndToEnd> game;

    // "Ace" with the one-life handicap on, and a table of low scores that
    // a pilot who shot a chick or two enters.
    void seedPilotAndTable() {
        ::seedProfile(*game, L"Ace", [](ProfileData& ace) {
            ace.unlockableObtained[UNLOCKABLESCORING_ONELIFE] = true;
            ace.unlockableOn[UNLOCKABLESCORING_ONELIFE] = 1;
        });
        UserDataEngine user;
        {
            auto config = std::make_unique<GameConfiguration>();
            config->bFullScreen = false;
            for (int i = 0; i < GameConfiguration::NUM_HIGHSCORES; ++i) {
                std::strcpy(config->highScores[i].name, "Earlier pilot");
                config->highScores[i].score = LOST_SEEDED_SCORE;
                config->highScores[i].waves = 1;
            }
            ASSERT_TRUE(config->save());
        }
        writeFileBytes(game->userFolder() + "QV5demo.hst", readFileBytes(user.at("QV5demo.hst")));
    }

    ::testing::AssertionResult reach(const char* what, bool (*test)(const EndToEnd::Picture&),
                                     EndToEnd::Picture* picture = nullptr) {
        return reachScreen(*game, what, test, picture);
    }
    ::testing::AssertionResult clickAt(int x, int y) { return clickOn(*game, x, y); }
};

}  // namespace

TEST_F(GameOverEndToEnd, ALostSoloGameShowsGameOverEntersTheHallOfFameAndReturnsToTheHub) {
    game = std::make_unique<EndToEnd>();
    seedPilotAndTable();
    if (HasFatalFailure()) return;
    startToFirstMenu(*game);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reach("main menu", showsMainMenu));
    ASSERT_TRUE(clickAt(0, MAIN_SAVE_THE_WORLD_Y));
    ASSERT_TRUE(reach("the career hub", showsCareerHub));
    flyMissionToSoloGame(*game);
    if (HasFatalFailure()) return;

    // Next starts the mission; Escape skips its story and the overview.
    ASSERT_TRUE(clickAt(MENU_NEXT_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(game->waitForLog("Sending initial client state")) << game->report();
    // A key in the story's first tenth of a second is not taken: Escape
    // again until the first scene ends.
    ASSERT_TRUE(game->waitForLog("Story scene StoryGalaxyZoom begins.")) << game->report();
    bool bSkipped = false;
    for (int press = 0; press < LOST_ESCAPE_PRESSES && !bSkipped; ++press) {
        ASSERT_TRUE(game->pressKey("Escape")) << game->report();
        bSkipped = game->waitForLog("Story scene StoryGalaxyZoom ends.", LOST_ESCAPE_WAIT_SECONDS);
    }
    ASSERT_TRUE(bSkipped) << "Escape did not skip the story\n" << game->report();
    ASSERT_TRUE(game->waitForLog(LOST_WAVE_TITLE_LINE)) << game->report();

    // Firing, the ship sweeps along the bottom; then, the fire let go so
    // that the chicks live, it follows the pointer up among them, from side
    // to side at one height after another, until it is lost.
    ASSERT_TRUE(game->movePointer(-LOST_SIDE_X, LOST_BOTTOM_Y)) << game->report();
    ASSERT_TRUE(game->pressButton()) << game->report();
    bool bEnded = false;
    bool bFiring = true;
    for (int round = 0; round < LOST_GLIDE_ROUNDS && !bEnded; ++round) {
        if (round == LOST_BOTTOM_SWEEPS) {
            ASSERT_TRUE(game->releaseButton()) << game->report();
            bFiring = false;
        }
        const int fromX = round % 2 ? LOST_SIDE_X : -LOST_SIDE_X;
        const int y = round < LOST_BOTTOM_SWEEPS ? LOST_BOTTOM_Y
                                                 : LOST_CHICKS_Y - LOST_ROW_STEP_Y * (round % LOST_ROWS);
        ASSERT_TRUE(game->glidePointer(fromX, y, -fromX, y, LOST_GLIDE_STEPS, LOST_GLIDE_SECONDS)) << game->report();
        bEnded = game->waitForLog(GAME_ENDED_LINE, LOST_ROUND_WAIT_SECONDS);
    }
    if (bFiring) {
        ASSERT_TRUE(game->releaseButton()) << game->report();
    }
    ASSERT_TRUE(bEnded) << "the ship was never lost\n" << game->report();

    // "Game Over!" over the game, in a picture taken while its line says it
    // is up.
    {
        const AwaitedScreen awaited("game-over");
        EXPECT_TRUE(catchLoggedScreen(*game, GAME_OVER_LINE, "the game over", showsGameOver, GAME_OVER_SHOWN, 0,
                                      0.0, {}, nullptr, nullptr, LineAlone::FAILS));
    }

    // The Hall of Fame comes by itself, the new entry on top in the
    // highlight's colour; Back leads to the hub.
    EndToEnd::Picture fame;
    ASSERT_TRUE(reach("the Hall of Fame", showsHallOfFame, &fame));
    EXPECT_GT(highlightedFirstRowPixels(fame), LOST_HIGHLIGHT_PIXELS);
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("the career hub", showsCareerHub));

    // Back to the main menu, which saves; Quit.
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    ASSERT_TRUE(reach("main menu", showsMainMenu));
    ASSERT_TRUE(clickAt(MENU_BACK_X, MENU_BOTTOM_Y));
    EXPECT_EQ(game->waitForExit(), 0) << game->report();
    EXPECT_TRUE(game->waitForLog("~Oqa(): Done. Clean exit.")) << game->report();

    // The saved table: Ace on top, in wave 1 at the easiest difficulty,
    // above the ten seeded entries' first nine.
    UserDataEngine user;
    writeFileBytes(user.at("QV5demo.hst"), readFileBytes(game->userFolder() + "QV5demo.hst"));
    auto config = std::make_unique<GameConfiguration>();
    EXPECT_STREQ(config->highScores[0].name, "Ace");
    EXPECT_GT(config->highScores[0].score, LOST_SEEDED_SCORE);
    EXPECT_EQ(config->highScores[0].waves, 1);
    EXPECT_EQ(config->highScores[0].difficulty, 0);
    for (int i = 1; i < GameConfiguration::NUM_HIGHSCORES; ++i) {
        EXPECT_STREQ(config->highScores[i].name, "Earlier pilot") << i;
        EXPECT_EQ(config->highScores[i].score, LOST_SEEDED_SCORE) << i;
    }

    const std::string output = game->programOutput();
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;
}
