// Each translated row shown on the program's own screens: in a process of
// its own per row, the row is chosen by a click on its flag while loading
// waits, then the menus are drawn on the generated data set, read back and
// saved for review, with the row's own key legends and credits checked; a
// solo game started through the menus shows the row's chapter and wave
// banners, a tip naming a key and the pause panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameConfiguration.h"
#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Quad.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "fx/TextParagraph.h"
#include "game/controller/GameController.h"
#include "game/program/GameContextMain.h"
#include "game/hud/ContextHud.h"
#include "game/overlays/PauseOverlay.h"
#include "game/player/SpeechBubble.h"
#include "game/screens/ContextCareerMedals.h"
#include "game/screens/ContextCareerStatistics.h"
#include "game/screens/ContextFlyMission.h"
#include "game/screens/ContextNetManager.h"
#include "game/screens/ContextSaveTheWorld.h"
#include "game/screens/ContextSoloGame.h"
#include "game/screens/StoryGalaxyZoom.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "game/hud/TextDisplay.h"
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
    // The first game's banners and player 1's fire key, as the row shows them.
    const wchar_t* chapterBanner = nullptr;
    const wchar_t* waveBanner = nullptr;
    const wchar_t* fireKey = nullptr;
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

// The glyph pictures a text's characters fly in as on a banner line, in order.
std::vector<const Skin*> bannerGlyphs(const FontQuad& font, const std::wstring& text) {
    std::vector<const Skin*> skins;
    for (wchar_t c : text)
        if (const FontSymbol* glyph = font.findSymbol(static_cast<uint32_t>(c) & 0xFFFFu))
            for (const Quad* quad : {glyph->pBaseQuad, glyph->pAccentQuad})
                if (quad) skins.push_back(quad);
    return skins;
}

// Whether a banner line shows the text: its glyphs are the text's.
bool lineShows(const TextDisplay& line, const std::wstring& text) {
    if (!line.font) return false;
    std::vector<const Skin*> shown;
    for (const BasicLink* link = line.firstChild; link; link = link->next)
        if (const auto* glyph = dynamic_cast<const Renderable*>(link)) shown.push_back(glyph->pSkin);
    return !shown.empty() && shown == bannerGlyphs(*line.font, text);
}

// The words of a line drawn as labels.
std::vector<std::wstring> lineWords(const TextDisplay& line) {
    std::vector<std::wstring> words;
    for (const BasicLink* link = line.firstChild; link; link = link->next)
        if (const auto* label = dynamic_cast<const TextLabel*>(link)) words.push_back(label->text);
    return words;
}

// The local game's root on the client, once the game runs.
MyRootObject* clientRoot(const MainMenuFrameRig& app) {
    const auto* manager = dynamic_cast<const ContextNetManager*>(app.active());
    return manager && manager->client ? dynamic_cast<MyRootObject*>(manager->client->root) : nullptr;
}

ContextHud* clientHud(const MainMenuFrameRig& app) {
    MyRootObject* root = clientRoot(app);
    GameController* controller = root ? root->gameController.get() : nullptr;
    return controller ? controller->getHud() : nullptr;
}

const PauseOverlay* pausePanel(const MainMenuFrameRig& app) {
    MyRootObject* root = clientRoot(app);
    return root ? dynamic_cast<const PauseOverlay*>(root->contextOverlay.get()) : nullptr;
}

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
        if (!text.empty() && text != L"--") {
            EXPECT_NE(std::find(row.translators.begin(), row.translators.end(), text), row.translators.end())
                << "credits line " << id;
        }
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

    auto* galaxyZoom = new StoryGalaxyZoom();
    stack.push(galaxyZoom);
    app.frames(200, 0.05);
    const GraphicsScene::Snapshot zoom = app.draw(png(row, "galaxy-zoom-10s").c_str());
    EXPECT_GT(whiteMenuPixels(zoom, -300, -230, 300, -200), 300) << "subtitle";
    // A pointer's bubble with the row's words, left of the galaxy.
    std::vector<const SpeechBubble*> bubbles;
    std::vector<const BasicLink*> open{galaxyZoom};
    while (!open.empty()) {
        const BasicLink* node = open.back();
        open.pop_back();
        for (const BasicLink* link = node->firstChild; link; link = link->next) {
            if (const auto* bubble = dynamic_cast<const SpeechBubble*>(link);
                bubble && bubble->displayTime > 0.0 && bubble->paragraph && bubble->paragraph->getLineCount() > 0)
                bubbles.push_back(bubble);
            open.push_back(link);
        }
    }
    EXPECT_EQ(bubbles.size(), 1u) << "bubbles shown";
    EXPECT_GT(litMenuPixels(zoom, -400, -150, -120, -20), 100) << "bubble";
}

// A solo game started through the menus: Save the World, Fly mission, Next,
// Next; the story clicked past; then the row's chapter banner with the tip
// that names player 1's fire key, the row's wave banner, and the pause panel.
TEST_P(RowShowcase, FirstGameBannersTipAndPausePanel) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    const ShowcaseRow& row = GetParam();
    ASSERT_NE(row.chapterBanner, nullptr);
    ASSERT_NE(row.waveBanner, nullptr);
    ASSERT_NE(row.fireKey, nullptr);
    MainMenuFrameRig app({row.flagX, row.flagY, L"Tester"});
    ASSERT_EQ(OQA->pLanguage->currentLanguage, row.row);
    app.holdNetwork();
    for (int i = 0; i < 10 && !isA<GameContextMain>(app.active()); ++i) app.click(0.0f, 0.0f);
    ASSERT_TRUE(isA<GameContextMain>(app.active()));
    app.click(0.0f, -50.0f);
    ASSERT_TRUE(isA<ContextSaveTheWorld>(app.active()));
    app.click(0.0f, 100.0f);
    ASSERT_TRUE(isA<ContextFlyMission>(app.active()));
    app.click(305.0f, -200.0f);
    ASSERT_TRUE(isA<ContextSoloGame>(app.active()));
    app.click(305.0f, -200.0f);
    ASSERT_TRUE(isA<ContextNetManager>(app.active()));

    // The story and the mission overview, a click each, until the chapter's banner.
    ContextHud* hud = nullptr;
    for (int i = 0; i < 60; ++i) {
        hud = clientHud(app);
        if (hud && lineShows(hud->messageLine1, row.chapterBanner)) break;
        app.click(0.0f, 0.0f, 10);
    }
    ASSERT_NE(hud, nullptr) << "no game";
    ASSERT_TRUE(lineShows(hud->messageLine1, row.chapterBanner)) << "no chapter banner";
    app.frames(10);
    {
        const GraphicsScene::Snapshot frame = app.draw(png(row, "chapter-banner").c_str());
        EXPECT_GT(whiteMenuPixels(frame, -60, 92, 60, 120), 40) << "chapter line";
        // The tip names the fire key in the row's words, along the bottom edge.
        const std::vector<std::wstring> words = lineWords(hud->messageLine9);
        EXPECT_NE(std::find(words.begin(), words.end(), row.fireKey), words.end()) << "fire key in the tip";
        EXPECT_GT(litMenuPixels(frame, -300, -240, 300, -215), 200) << "tip";
    }

    // Then the first wave's banner.
    for (int i = 0; i < 400 && !lineShows(hud->messageLine1, row.waveBanner); ++i) app.frames(1);
    ASSERT_TRUE(lineShows(hud->messageLine1, row.waveBanner)) << "no wave banner";
    app.frames(20);
    EXPECT_GT(whiteMenuPixels(app.draw(png(row, "wave-banner").c_str()), -100, 92, 100, 125), 40) << "wave line";

    // Escape: the pause panel over the game.
    app.pressKey(DIK_ESCAPE);
    for (int i = 0; i < 40 && !pausePanel(app); ++i) app.frames(1);
    ASSERT_NE(pausePanel(app), nullptr) << "no pause panel";
    app.frames(20);
    // The panel's blue title at its top, and its buttons' captions.
    const GraphicsScene::Snapshot paused = app.draw(png(row, "pause-panel").c_str());
    EXPECT_GT(countSnapshotPixels(paused, -60, 126, 60, 150,
                                  [](uint32_t c) { return blueOf(c) > 120 && blueOf(c) > redOf(c) + 40; }),
              40)
        << "panel title";
    EXPECT_GT(litMenuPixels(paused, -120, 40, 120, 65), 200) << "resume";
}

// One row a process: each row's own suite.
INSTANTIATE_TEST_SUITE_P(French, RowShowcase,
                         testing::Values(ShowcaseRow{"french", 1, 0.0f, 150.0f, {L"Q", L"D", L"Z", L"S"},
                                                     {L"Quilvane (Fran\u00e7ais)"}, L"Chapitre 1", L"Vague 1",
                                                     L"ESPACE"}),
                         [](const testing::TestParamInfo<ShowcaseRow>&) { return std::string("Row"); });

INSTANTIATE_TEST_SUITE_P(Italian, RowShowcase,
                         testing::Values(ShowcaseRow{"italian", 3, -100.0f, 50.0f, {L"A", L"D", L"W", L"S"},
                                                     {L"Quilvane (Italiano)"}, L"Capitolo 1", L"Ondata 1",
                                                     L"SPAZIO"}),
                         [](const testing::TestParamInfo<ShowcaseRow>&) { return std::string("Row"); });

INSTANTIATE_TEST_SUITE_P(Spanish, RowShowcase,
                         testing::Values(ShowcaseRow{"spanish", 4, 0.0f, 50.0f, {L"A", L"D", L"W", L"S"},
                                                     {L"Quilvane (Espa\u00f1ol)"}, L"Cap\u00edtulo 1", L"Oleada 1",
                                                     L"ESPACIO"}),
                         [](const testing::TestParamInfo<ShowcaseRow>&) { return std::string("Row"); });

INSTANTIATE_TEST_SUITE_P(German, RowShowcase,
                         testing::Values(ShowcaseRow{"german", 2, 100.0f, 150.0f, {L"A", L"D", L"W", L"S"},
                                                     {L"Quilvane (Deutsch)"}, L"Kapitel 1", L"Welle 1",
                                                     L"LEERTASTE"}),
                         [](const testing::TestParamInfo<ShowcaseRow>&) { return std::string("Row"); });

INSTANTIATE_TEST_SUITE_P(Polish, RowShowcase,
                         testing::Values(ShowcaseRow{"polish", 5, 100.0f, 50.0f, {L"a", L"d", L"w", L"s"},
                                                     {L"Quilvane (polski)"}, L"Rozdzia\u0142 1", L"Fala 1", L"Spacja"}),
                         [](const testing::TestParamInfo<ShowcaseRow>&) { return std::string("Row"); });

INSTANTIATE_TEST_SUITE_P(Czech, RowShowcase,
                         testing::Values(ShowcaseRow{"czech", 6, -100.0f, -50.0f, {L"A", L"D", L"W", L"S"}, {},
                                                     L"1. kapitola", L"1. vlna", L"Mezern\u00edk"}),
                         [](const testing::TestParamInfo<ShowcaseRow>&) { return std::string("Row"); });

INSTANTIATE_TEST_SUITE_P(Russian, RowShowcase,
                         testing::Values(ShowcaseRow{"russian", 7, 0.0f, -50.0f, {L"A", L"D", L"W", L"S"},
                                                     {L"Quilvane (\u0420\u0443\u0441\u0441\u043a\u0438\u0439 "
                                                      L"\u044f\u0437\u044b\u043a)"},
                                                     L"\u0413\u043b\u0430\u0432\u0430 1", L"\u0412\u043e\u043b\u043d\u0430 1",
                                                     L"\u041f\u0440\u043e\u0431\u0435\u043b"}),
                         [](const testing::TestParamInfo<ShowcaseRow>&) { return std::string("Row"); });

INSTANTIATE_TEST_SUITE_P(Portuguese, RowShowcase,
                         testing::Values(ShowcaseRow{"portuguese", 8, 100.0f, -50.0f, {L"A", L"D", L"W", L"S"},
                                                     {L"Quilvane (Portugu\u00EAs)"}, L"Cap\u00EDtulo 1", L"Onda 1",
                                                     L"Espa\u00E7o"}),
                         [](const testing::TestParamInfo<ShowcaseRow>&) { return std::string("Row"); });

INSTANTIATE_TEST_SUITE_P(Dutch, RowShowcase,
                         testing::Values(ShowcaseRow{"dutch", 9, -100.0f, -150.0f, {L"Q", L"D", L"Z", L"S"},
                                                     {L"Quilvane (Nederlands)"}, L"Hoofdstuk 1", L"Golf 1",
                                                     L"Spatiebalk"}),
                         [](const testing::TestParamInfo<ShowcaseRow>&) { return std::string("Row"); });
