// The hall of fame and its options: the ten rows of a reset table, the
// pulsing newest entry, waves and scores as drawn, hostile and wide names,
// the mirrored columns, and the options' upload, reset and world-wide table.
#include "menu/ContextHallOfFame.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "app/GameConfiguration.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/FontQuad.h"
#include "fx/TextLabel.h"
#include "menu/ContextHallOfFameOptions.h"
#include "menu/ContextMessageBox.h"
#include "menu/ContextNetworkWizard.h"
#include "menu/ContextScoreUpload.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuLinkButton.h"
#include "platform/WideText.h"
#include "support/SettingsScreenRig.h"

namespace {

// Used to pick the moment pi/32, where the pulse is checked against a second fixed colour besides
// the one at time 0.
constexpr double PULSE_PI = 3.14159265358979323846;

// A Yes or No in the confirmation box on top.
void answerResetBox(SettingsScreenRig& rig, bool bYes) {
    auto* box = dynamic_cast<ContextMessageBox*>(rig.active());
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
    // checks after the answer still run.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message, L"Are you sure?");
    // The box stays on top for 25 frames before the tap, so the answer never falls in the frame it
    // appears. The frame after the tap lets the answer take effect before the caller looks at the
    // table.
    for (int i = 0; i < 25; ++i) rig.frame();
    MenuButton* button = bYes ? box->pButton1.get() : box->pButton2.get();
    rig.tap(box, button);
    rig.frame();
}

}  // namespace

TEST(HallOfFame, LayoutAndTheRowsOfAResetTable) {
    SettingsScreenRig rig;
    rig.global->config.resetHighScores();
    // With -1 no row is the newest entry, which is why the loop below can expect white for all
    // ten.
    rig.global->highlightedHighScore = -1;
    auto* screen = rig.show(new ContextHallOfFame());
    EXPECT_TRUE(screen->bDeleteOnClose);
    EXPECT_EQ(screen->pBefore, rig.global->menuBackground);
    EXPECT_EQ(screen->pTitle->text, L"Hall of Fame");
    EXPECT_EQ(screen->pTitle->position, Vector(0.0f, 200.0f, 0.0f));
    EXPECT_EQ(screen->pMoreOptionsButton->caption, L"More options...");
    EXPECT_EQ(screen->pMoreOptionsButton->position, Vector(257.0f, -200.0f, 0.0f));
    EXPECT_EQ(screen->pOkButton->position, Vector(-305.0f, -200.0f, 0.0f));
    const wchar_t* scores[] = {L"100,000", L"90,000", L"80,000", L"70,000", L"60,000",
                               L"50,000",  L"40,000", L"30,000", L"20,000", L"10,000"};
    const wchar_t* waves[] = {L"10", L"9", L"8", L"7", L"6", L"5", L"4", L"3", L"2", L"1"};
    // Rows run down from 150 in steps of 30, so row i sits at 150 - 30 * i and row 9 at 150 - 270
    // = -120. The name, wave and score of a row share this height and differ only in x.
    const float ys[] = {150, 120, 90, 60, 30, 0, -30, -60, -90, -120};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // The text functions are static and take only a row number: they read the configuration
        // the rig holds, not a copy in the screen. Row i of a reset table has wave 10 - i and
        // score (10 - i) * 10,000.
        EXPECT_EQ(ContextHallOfFame::nameText(i), L"...");
        EXPECT_EQ(ContextHallOfFame::scoreText(i), scores[i]);
        EXPECT_EQ(ContextHallOfFame::waveText(i), waves[i]);
        EXPECT_EQ(screen->rowColour(i), 0xFFFFFFFFu);
        const auto label = screen->makeNameLabel(i);
        EXPECT_EQ(label->position, Vector(-250.0f, ys[i], 0.0f));
        EXPECT_EQ(label->color, 0xFFFFFFFFu);
        EXPECT_EQ(label->flags, 2);
        EXPECT_EQ(label->bShadow, 0);
        EXPECT_EQ(label->scale, Vector(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(ContextHallOfFame::wavePosition(i), Vector(100.0f, ys[i], 0.0f));
        EXPECT_EQ(ContextHallOfFame::scorePosition(i), Vector(250.0f, ys[i], 0.0f));
    }
    // A frame draws the rows without complaint.
    screen->renderContents();
}

TEST(HallOfFame, RankThreePulsesTheOthersStayWhite) {
    // Between time 0 and pi/32 the second byte goes from 0x40 to 0x80 and the last from 0xA0 to
    // 0xC0, while the other two stay at 0xFF.
    EXPECT_EQ(ContextHallOfFame::pulseColour(0.0), 0xFF40FFA0u);
    EXPECT_EQ(ContextHallOfFame::pulseColour(PULSE_PI / 32.0), 0xFF80FFC0u);
    SettingsScreenRig rig;
    // Ranks count from 0, so 3 is the fourth row drawn.
    rig.global->highlightedHighScore = 3;
    // Built apart from rig.show() so that the row's colour can be read before any frame has run.
    auto* screen = new ContextHallOfFame();
    // White until the first tick.
    EXPECT_EQ(screen->rowColour(3), 0xFFFFFFFFu);
    rig.show(screen);
    for (int i = 0; i < 3; ++i) rig.frame();
    // Compared with the colour for the screen's own clock, not a literal, so the check holds
    // whatever time three frames add up to.
    EXPECT_EQ(screen->highlightColour, ContextHallOfFame::pulseColour(screen->time));
    EXPECT_NE(screen->rowColour(3), 0xFFFFFFFFu);
    EXPECT_EQ(screen->makeNameLabel(3)->color, screen->highlightColour);
    for (int i : {0, 2, 4, 9}) EXPECT_EQ(screen->rowColour(i), 0xFFFFFFFFu) << i;
}

TEST(HallOfFame, WavesScoresAndNames) {
    SettingsScreenRig rig;
    GameConfiguration& config = rig.global->config;
    config.resetHighScores();
    struct Case {
        int32_t wave;
        int32_t score;
        const wchar_t* waveText;
        const wchar_t* scoreText;
    };
    // Wave 120 still shows as a number and 121 becomes WIN, so both sides of that limit are
    // covered. INT_MIN has no positive counterpart in 32 bits, so grouping its digits must not
    // rely on negating it as an int32_t.
    const Case cases[] = {{121, 1234567, L"WIN", L"1,234,567"},
                          {0, 0, L"0", L"0"},
                          {-5, -5, L"-5", L"-5"},
                          {120, INT_MIN, L"120", L"-2,147,483,648"}};
    for (int i = 0; i < 4; ++i) {
        config.highScores[i].waves = cases[i].wave;
        config.highScores[i].score = cases[i].score;
    }
    // No terminator in 256 bytes; a control character; invalid UTF-8.
    memset(config.highScores[4].name, 'A', 256);
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the c
    // and d would become part of the escape.
    strcpy(config.highScores[5].name, "Ab\x1e" "cd");
    strcpy(config.highScores[6].name, "x\xff" "y");
    // Wider than 300 units in the 5 x 8 font.
    strcpy(config.highScores[7].name, std::string(100, 'W').c_str());
    strcpy(config.highScores[8].name, "Ann");
    auto* screen = rig.show(new ContextHallOfFame());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ContextHallOfFame::waveText(i), cases[i].waveText);
        EXPECT_EQ(ContextHallOfFame::scoreText(i), cases[i].scoreText);
    }
    // Reading must stop at the end of the 256 bytes by itself, as there is no terminator to find.
    // In the next two names the control character vanishes, while the invalid byte turns into one
    // U+FFFD and keeps its place.
    EXPECT_EQ(ContextHallOfFame::nameText(4), std::wstring(256, L'A'));
    EXPECT_EQ(ContextHallOfFame::nameText(5), L"Abcd");
    EXPECT_EQ(ContextHallOfFame::nameText(6), L"x\uFFFDy");
    EXPECT_EQ(ContextHallOfFame::nameText(8), L"Ann");
    EXPECT_EQ(screen->makeNameLabel(8)->scale, Vector(1.0f, 1.0f, 1.0f));
    // Squeezed horizontally only, to 300 units.
    const auto wide = screen->makeNameLabel(7);
    float width = 0.0f, height = 0.0f;
    wide->font->measureText(wide->text, false, nullptr, &width, &height);
    EXPECT_GT(width, 300.0f);
    // The horizontal scale is 300 / width, so a name measuring 600 would get 0.5. The height and
    // the text stay as they are: a long name is narrowed, never cut.
    EXPECT_FLOAT_EQ(wide->scale.x * width, 300.0f);
    EXPECT_EQ(wide->scale.y, 1.0f);
    EXPECT_EQ(wide->text, std::wstring(100, L'W'));
    screen->renderContents();
}

TEST(HallOfFame, RightToLeftMirrorsTheColumns) {
    SettingsScreenRig rig;
    rig.language.rightToLeft = 1;
    auto* screen = rig.show(new ContextHallOfFame());
    const auto label = screen->makeNameLabel(0);
    // Mirroring negates x and leaves y alone: names go from -250 to 250, waves from 100 to -100,
    // scores from 250 to -250. The name also aligns right, so it grows towards the middle from its
    // new edge.
    EXPECT_EQ(label->position, Vector(250.0f, 150.0f, 0.0f));
    EXPECT_EQ(label->flags, FontQuad::ALIGN_RIGHT);
    EXPECT_EQ(ContextHallOfFame::wavePosition(9), Vector(-100.0f, -120.0f, 0.0f));
    EXPECT_EQ(ContextHallOfFame::scorePosition(9), Vector(-250.0f, -120.0f, 0.0f));
    screen->renderContents();
    rig.language.rightToLeft = 0;
    // The layout direction is a static member and outlives this rig. Left mirrored, it could move
    // the columns in tests that run later in the same process.
    ContextMenu::layoutDirection.setRightToLeft(0);
}

TEST(HallOfFameOptions, MoreOptionsOpensTheScreenWithItsButtons) {
    SettingsScreenRig rig;
    auto* fame = rig.show(new ContextHallOfFame());
    rig.tap(fame, fame->pMoreOptionsButton);
    rig.frame();
    auto* options = dynamic_cast<ContextHallOfFameOptions*>(rig.active());
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->bDeleteOnClose);
    EXPECT_EQ(options->pTitle->text, L"More options");
    struct Item {
        MenuItem* item;
        const wchar_t* caption;
        Vector position;
    };
    const Item items[] = {{options->pOkButton, L"OK", Vector(0.0f, -200.0f, 0.0f)},
                          {options->pWorldWideButton, L"World-wide scores", Vector(0.0f, 100.0f, 0.0f)},
                          {options->pUploadButton, L"Upload scores", Vector(0.0f, 50.0f, 0.0f)},
                          {options->pResetButton, L"Reset scores", Vector(0.0f, -50.0f, 0.0f)}};
    for (const Item& it : items) {
        EXPECT_EQ(it.item->caption, it.caption);
        EXPECT_EQ(it.item->position, it.position) << wideToUtf8(it.caption);
    }
    // OK returns to the hall of fame.
    rig.tap(options, options->pOkButton);
    rig.frame();
    // The same object is back on top: the options were stacked over the hall of fame, which stayed
    // alive beneath them.
    EXPECT_EQ(rig.active(), fame);
}

TEST(HallOfFameOptions, UploadOpensTheWizardUntilTheNetworkIsConfigured) {
    for (bool bConfigured : {false, true}) {
        SCOPED_TRACE(bConfigured);
        // A fresh rig for each pass, so the wizard opened in the first cannot still be on the
        // stack in the second.
        SettingsScreenRig rig;
        rig.global->config.networkConfigured = bConfigured;
        auto* options = rig.show(new ContextHallOfFameOptions());
        rig.tap(options, options->pUploadButton);
        rig.frame();
        // Both types are checked in both passes, so opening the wrong screen fails as surely as
        // opening none.
        EXPECT_EQ(dynamic_cast<ContextNetworkWizard*>(rig.active()) != nullptr, !bConfigured);
        EXPECT_EQ(dynamic_cast<ContextScoreUpload*>(rig.active()) != nullptr, bConfigured);
    }
}

TEST(HallOfFameOptions, ResetAsksFirst) {
    SettingsScreenRig rig;
    GameConfiguration& config = rig.global->config;
    config.resetHighScores();
    // A score no reset table holds in its first row: 5 surviving proves that No changed nothing,
    // and 100000 proves that Yes refilled the table.
    config.highScores[0].score = 5;
    rig.global->highlightedHighScore = 2;
    auto* options = rig.show(new ContextHallOfFameOptions());
    rig.tap(options, options->pResetButton);
    answerResetBox(rig, false);
    EXPECT_EQ(rig.active(), options);
    EXPECT_EQ(config.highScores[0].score, 5);
    EXPECT_EQ(rig.global->highlightedHighScore, 2);
    rig.tap(options, options->pResetButton);
    answerResetBox(rig, true);
    EXPECT_EQ(config.highScores[0].score, 100000);
    EXPECT_EQ(config.highScores[9].score, 10000);
    // The highlight is a row number, so after a reset it would point at a default row; Yes
    // therefore clears it along with the scores.
    EXPECT_EQ(rig.global->highlightedHighScore, -1);
}

TEST(HallOfFameOptions, WorldWideScoresStoresItsAddressAndEndsTheMenus) {
    SettingsScreenRig rig;
    // Set before the screen is made, since the button already carries the full address when the
    // screen is first looked at.
    rig.engine().webHost = L"scores.invalid:8080";
    auto* options = rig.show(new ContextHallOfFameOptions());
    EXPECT_EQ(options->pWorldWideButton->address, L"http://scores.invalid:8080/qv5/highscoretable.php");
    rig.tap(options, options->pWorldWideButton);
    // Checked straight after the tap with no frame between: the link stores its address and ends
    // the menus within the press itself.
    EXPECT_TRUE(rig.stack->bMenusEnded);
    EXPECT_EQ(rig.global->pendingUrl, L"http://scores.invalid:8080/qv5/highscoretable.php");
}
