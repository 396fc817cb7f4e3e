// Each translated row shown on the program's own screens: in a process of
// its own per row, the row is chosen by a click on its flag while loading
// waits, then the menus are drawn on the generated data set, read back and
// saved for review, with the row's own key legends and credits checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameConfiguration.h"
#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "game/framework/GameContextMain.h"
#include "game/screens/ContextCareerMedals.h"
#include "game/screens/ContextCareerStatistics.h"
#include "game/screens/ContextSaveTheWorld.h"
#include "game/screens/StoryGalaxyZoom.h"
#include "menu/ContextControls.h"
#include "menu/ContextCredits.h"
#include "menu/ContextKeyboardPlayer1.h"
#include "menu/ContextKeyboardPlayer2.h"
#include "menu/ContextKeyboardSettings.h"
#include "menu/ContextManager.h"
#include "menu/MenuButton.h"
#include "menu/ContextOptions.h"
#include "menu/MenuKeyBinding.h"
#include "support/MainMenuFrameRig.h"
#include "support/MenuFrameRig.h"

namespace {

struct ShowcaseRow {
    const char* name;
    int row;
    // The row's flag on the flag screen (menu points).
    float flagX;
    float flagY;
    // Player 2's default keys, as the row names them: left, right, up, down.
    const wchar_t* player2Keys[4];
    // The translator lines of the credits, in order (IDs 866 to 885).
    std::vector<std::wstring> translators;
};

void PrintTo(const ShowcaseRow& row, std::ostream* out) { *out << row.name; }

class RowShowcase : public testing::TestWithParam<ShowcaseRow> {};

// The labels under a node whose text holds the one given (a credits line
// holds its role, a gap and the name).
int countLabels(const BasicLink* node, const std::wstring& text) {
    int n = 0;
    for (const BasicLink* link = node->firstChild; link; link = link->next) {
        if (const auto* label = dynamic_cast<const TextLabel*>(link);
            label && label->text.find(text) != std::wstring::npos)
            ++n;
        n += countLabels(link, text);
    }
    return n;
}

// The key names the screen's binding items show.
std::vector<std::wstring> shownKeyNames(const BasicLink* node) {
    std::vector<std::wstring> names;
    for (const BasicLink* link = node->firstChild; link; link = link->next) {
        if (const auto* item = dynamic_cast<const MenuKeyBinding*>(link)) names.push_back(item->getValueText());
        for (std::wstring& name : shownKeyNames(link)) names.push_back(std::move(name));
    }
    return names;
}

std::string png(const ShowcaseRow& row, const char* screen) { return std::string(row.name) + "-" + screen + ".png"; }

}  // namespace

TEST_P(RowShowcase, MenusKeyLegendsAndCredits) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    const ShowcaseRow& row = GetParam();
    MainMenuFrameRig app({row.flagX, row.flagY, L"Tester"});
    const Language& language = *OQA->pLanguage;
    ASSERT_EQ(language.currentLanguage, row.row);

    // The main menu, its greeting in the row's words.
    for (int i = 0; i < 10 && !isA<GameContextMain>(app.active()); ++i) app.click(0.0f, 0.0f);
    ASSERT_TRUE(isA<GameContextMain>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw(png(row, "main-menu").c_str());
        EXPECT_GT(litAround(frame, 0, 20, 100), 100) << "no greeting";
    }

    // Options.
    app.click(0.0f, -150.0f);
    ASSERT_TRUE(isA<ContextOptions>(app.active()));
    EXPECT_GT(menuTitlePixels(app.draw(png(row, "options").c_str())), 40);

    // Controls, Keyboard, Player 1: fire and missile under the row's names.
    app.click(0.0f, 50.0f);
    ASSERT_TRUE(isA<ContextControls>(app.active()));
    app.click(0.0f, 100.0f);
    ASSERT_TRUE(isA<ContextKeyboardSettings>(app.active()));
    app.click(0.0f, -150.0f);
    ASSERT_TRUE(isA<ContextKeyboardPlayer1>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw(png(row, "keyboard-player1").c_str());
        EXPECT_GT(menuTitlePixels(frame), 40);
        const GameConfiguration& config = app.rig.global->config;
        const std::vector<std::wstring> shown = shownKeyNames(app.active());
        const std::pair<int, int> keys[] = {{GameConfiguration::KEY_FIRE, TEXT_DIK_SPACE},
                                            {GameConfiguration::KEY_MISSILE, TEXT_DIK_RETURN}};
        for (const auto& [action, text] : keys) {
            const std::wstring& name = app.input.getKeyName(config.keyBindings[action][0]);
            EXPECT_EQ(name, language.getText(text)) << "action " << action;
            EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << "action " << action;
        }
    }
    app.click(-305.0f, -200.0f);
    ASSERT_TRUE(isA<ContextKeyboardSettings>(app.active()));

    // Player 2: the row's legends of the default keys.
    app.click(0.0f, -200.0f);
    ASSERT_TRUE(isA<ContextKeyboardPlayer2>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw(png(row, "keyboard-player2").c_str());
        EXPECT_GT(menuTitlePixels(frame), 40);
        const GameConfiguration& config = app.rig.global->config;
        const int actions[4] = {GameConfiguration::KEY_LEFT, GameConfiguration::KEY_RIGHT, GameConfiguration::KEY_UP,
                                GameConfiguration::KEY_DOWN};
        const std::vector<std::wstring> shown = shownKeyNames(app.active());
        for (int i = 0; i < 4; ++i) {
            const std::wstring& name = app.input.getKeyName(config.keyBindings[actions[i]][1]);
            EXPECT_EQ(name, row.player2Keys[i]) << "action " << actions[i];
            EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << "action " << actions[i];
        }
    }
    for (int i = 0; i < 4 && !isA<GameContextMain>(app.active()); ++i) app.click(-305.0f, -200.0f);
    ASSERT_TRUE(isA<GameContextMain>(app.active()));

    // Credits: the row's translator lines and no "--" line; drawn once the
    // translators have risen to the middle.
    app.click(0.0f, -200.0f);
    ASSERT_TRUE(isA<ContextCredits>(app.active()));
    for (const std::wstring& name : row.translators) EXPECT_GT(countLabels(app.active(), name), 0) << "a translator";
    EXPECT_EQ(countLabels(app.active(), L"--"), 0);
    for (int id = TEXT_CREDITS5B1; id < TEXT_CREDITS5B1 + 20; ++id) {
        const std::wstring& text = language.getText(id);
        if (!text.empty() && text != L"--")
            EXPECT_NE(std::find(row.translators.begin(), row.translators.end(), text), row.translators.end())
                << "credits line " << id;
    }
    app.moveMouse(350.0f, 200.0f);
    app.frames(460, 0.05);
    EXPECT_GT(litMenuPixels(app.draw(png(row, "credits").c_str()), -200, -100, 200, 100), 200);
}

// The career hub's statistics and the medals' Veteran page; the galaxy zoom
// at 10 s with its subtitle.
TEST_P(RowShowcase, CareerScreensAndTheGalaxyZoom) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    const ShowcaseRow& row = GetParam();
    MainMenuFrameRig app({row.flagX, row.flagY, L"Tester"});
    ASSERT_EQ(OQA->pLanguage->currentLanguage, row.row);
    ContextManager& stack = *app.rig.global->pContextManager;
    app.moveMouse(350.0f, 200.0f);
    const auto openFromHub = [&](MenuButton* ContextSaveTheWorld::*button) {
        auto* hub = new ContextSaveTheWorld();
        stack.push(hub);
        app.frames(2);
        (hub->*button)->bClicked = true;
        app.frames(24);
        return stack.getActive();
    };

    ASSERT_TRUE(isA<ContextCareerStatistics>(openFromHub(&ContextSaveTheWorld::pStatisticsButton)));
    EXPECT_GT(menuTitlePixels(app.draw(png(row, "statistics").c_str())), 40);

    auto* medals = dynamic_cast<ContextCareerMedals*>(openFromHub(&ContextSaveTheWorld::pMedalsButton));
    ASSERT_NE(medals, nullptr);
    medals->veteranButton->bClicked = true;
    app.frames(24);
    EXPECT_GT(menuTitlePixels(app.draw(png(row, "medals-veteran").c_str())), 40);

    stack.push(new StoryGalaxyZoom());
    app.frames(200, 0.05);
    const GraphicsScene::Snapshot zoom = app.draw(png(row, "galaxy-zoom-10s").c_str());
    EXPECT_GT(whiteMenuPixels(zoom, -300, -230, 300, -200), 300) << "subtitle";
}

// One row a process: each row's own suite.
INSTANTIATE_TEST_SUITE_P(French, RowShowcase,
                         testing::Values(ShowcaseRow{"french", 1, 0.0f, 150.0f, {L"Q", L"D", L"Z", L"S"},
                                                     {L"Quilvane (Fran\u00e7ais)"}}),
                         [](const testing::TestParamInfo<ShowcaseRow>& info) { return std::string("Row"); });

INSTANTIATE_TEST_SUITE_P(Italian, RowShowcase,
                         testing::Values(ShowcaseRow{"italian", 3, -100.0f, 50.0f, {L"A", L"D", L"W", L"S"},
                                                     {L"Quilvane (Italiano)"}}),
                         [](const testing::TestParamInfo<ShowcaseRow>& info) { return std::string("Row"); });

INSTANTIATE_TEST_SUITE_P(Spanish, RowShowcase,
                         testing::Values(ShowcaseRow{"spanish", 4, 0.0f, 50.0f, {L"A", L"D", L"W", L"S"},
                                                     {L"Quilvane (Espa\u00f1ol)"}}),
                         [](const testing::TestParamInfo<ShowcaseRow>&) { return std::string("Row"); });

INSTANTIATE_TEST_SUITE_P(German, RowShowcase,
                         testing::Values(ShowcaseRow{"german", 2, 100.0f, 150.0f, {L"A", L"D", L"W", L"S"},
                                                     {L"Quilvane (Deutsch)"}}),
                         [](const testing::TestParamInfo<ShowcaseRow>& info) { return std::string("Row"); });

INSTANTIATE_TEST_SUITE_P(Czech, RowShowcase,
                         testing::Values(ShowcaseRow{"czech", 6, -100.0f, -50.0f, {L"A", L"D", L"W", L"S"}, {}}),
                         [](const testing::TestParamInfo<ShowcaseRow>&) { return std::string("Row"); });
