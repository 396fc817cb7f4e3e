// Frames of a local game's client in play, drawn headless from the
// generated data set over the default starfield: the HUD's score panel,
// heat bars, counters, a popup sliding in, a wave title and the progress
// bar; then touch mode with the fire button on the left, which mirrors the
// layout. Each frame is read back, saved as a PNG for review and checked
// where the panels and buttons belong. An eight-digit score, a popup and the
// counters are checked inside the screen and on their panels in every
// mirrored layout.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/audio/Sound.h"
#include "engine/core/FileManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/net/OqaNetwork.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/core/KeyCodes.h"
#include "game/framework/PlayerInfo.h"
#include "game/overlays/PauseOverlay.h"
#include "fx/TextLabel.h"
#include "menu/MenuButton.h"
#include "game/controller/GameController.h"
#include "app/PercentageBar.h"
#include "game/hud/BonusPopup.h"
#include "game/hud/ContextHud.h"
#include "game/overlays/PauseOverlay.h"
#include "game/player/PlayerObject.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "game/weapons/Weapon.h"
#include "platform/ByteBuffer.h"
#include "platform/WideText.h"
#include "support/DataSetResources.h"
#include "support/GameRig.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

const std::string APP_DIR = OQA_APP_DIR;
using Box = FrameBox;
// A frame of the HUD seen from the screen edge of its side: d is the
// distance in from that edge (mirrored for the right-hand side), y as in HUD
// units.
class EdgeView {
public:
    EdgeView(std::vector<uint32_t> frame, int side_) : pixels(std::move(frame)), side(side_) {}

    // Bytes red, green, blue of the pixel; black outside the screen.
    uint32_t at(int d, int y) const {
        const int x = side < 0 ? d : 799 - d;
        const int row = y + 240;
        if (x < 0 || x >= 800 || row < 0 || row >= 480) return 0;
        return pixels[size_t(row) * 800 + size_t(x)] & 0xFFFFFFu;
    }
    static int minChannel(uint32_t c) { return std::min({int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)}); }
    static int maxChannel(uint32_t c) { return std::max({int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)}); }

    // The bounds of the grey to white pixels at least that bright (text
    // ink) with d in [d0, d1) and y in [y0, y1); empty when there are none.
    struct Ink {
        int near = 1 << 20, far = -1, bottom = 1 << 20, top = -(1 << 20);
        bool empty() const { return far < 0; }
    };
    Ink ink(int d0, int d1, int y0, int y1, int brightness) const {
        Ink box;
        for (int y = y0; y < y1; ++y)
            for (int d = d0; d < d1; ++d) {
                const uint32_t c = at(d, y);
                if (minChannel(c) < brightness || maxChannel(c) - minChannel(c) > 48) continue;
                box.near = std::min(box.near, d);
                box.far = std::max(box.far, d);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
        return box;
    }
    // Pixels of the ring two pixels around the ink, inside the screen, that
    // no panel covers (black).
    int uncoveredAround(const Ink& box) const {
        int n = 0;
        auto test = [&](int d, int y) {
            if (d < 0 || d >= 800 || y < -240 || y >= 240) return;
            const uint32_t c = at(d, y);
            n += (c & 0xFF) + ((c >> 8) & 0xFF) + (c >> 16) < 6 ? 1 : 0;
        };
        for (int d = box.near - 2; d <= box.far + 2; ++d) {
            test(d, box.bottom - 2);
            test(d, box.top + 2);
        }
        for (int y = box.bottom - 1; y <= box.top + 1; ++y) {
            test(box.near - 2, y);
            test(box.far + 2, y);
        }
        return n;
    }

private:
    std::vector<uint32_t> pixels;
    int side;
};

}  // namespace

TEST(HudFrame, ClientInPlayThenMirroredTouchLayout) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(APP_DIR + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    ASSERT_NE(f.gc(), nullptr);
    ContextHud* hud = f.hud();
    PlayerInfo* p = f.record();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(hud->side, -1);

    // In play: a score, counters, the progress indicator at 40 %, a wave title.
    GameController* gc = f.gc();
    p->score = 12340;
    p->lives = 3;
    p->missiles = 2;
    p->food = 45;
    gc->state = 7;
    gc->setUnlockable(11, true);
    gc->getAwards().waveStats.enemyHitPointsSpawned.set(1000);
    gc->getAwards().waveStats.enemyDamageDealt.set(400);
    hud->messageLine2.showText(L"Wave 3", 30.0);
    f.rig.step(100);
    // The ship in play, half warm, holding its heat.
    PlayerObject* ship = p->pPlayerObject.get();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->state, 3);
    ship->heatRecovery = 0;
    ship->heatReserve = 500000;
    hud->popupList.appendChild(new BonusPopup(L"Extra life!", L"", 0xFF40C0FFu, hud->side));
    f.rig.step(7);
    // The destruction meter at 1,500 points in the last quarter second.
    gc->setUnlockable(14, true);
    p->damageTally = 1500;
    f.rig.step(1);

    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("hud-frame-play.png")));
    // The corner panel at the top left, the counter panel at the bottom left.
    EXPECT_GT(f.brightPixels(Box{-400, 200, -280, 240}), 400) << "score panel";
    EXPECT_GT(f.brightPixels(Box{-400, -240, -250, -210}), 200) << "counter panel";
    // The opposite corners stay empty.
    EXPECT_LT(f.brightPixels(Box{300, 200, 400, 240}), 80) << "top right";
    EXPECT_LT(f.brightPixels(Box{300, -240, 400, -200}), 80) << "bottom right";
    // The progress bar across the top middle, the wave title in the centre.
    EXPECT_GT(f.brightPixels(Box{-60, 215, 60, 235}), 100) << "progress bar";
    EXPECT_GT(f.brightPixels(Box{-80, 30, 80, 70}), 100) << "wave title";
    // The heat bars right of the score panel: bar 0 about half full.
    const float fractions[5] = {0.521f, 0.460f, 0.385f, 0.290f, 0.167f};
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(hud->heatBars[k]);
        EXPECT_NEAR(hud->heatBars[k]->fraction, fractions[k], 0.0005f) << k;
        EXPECT_EQ(hud->heatBars[k]->position.x, -232.0f);
        EXPECT_EQ(hud->heatBars[k]->position.y, 224.0f);
    }
    auto lit = [](int r, int g, int b) { return r + g + b > 200; };
    EXPECT_GT(f.countPixels(Box{-262, 218, -236, 230}, lit), 200) << "heat bars";
    EXPECT_LT(f.countPixels(Box{-226, 216, -200, 232}, lit), 20) << "heat bars' cool end";
    // The destruction meter at the left edge, three quarters full.
    EXPECT_GT(f.reddishPixels(Box{-400, -60, -380, 30}), 300) << "destruction meter";
    EXPECT_EQ(f.reddishPixels(Box{-400, 40, -380, 60}), 0) << "destruction meter's empty top";
    // The popup gliding in at the left edge below the panel.
    EXPECT_GT(f.brightPixels(Box{-400, 176, -300, 204}), 50) << "popup";

    // The server's HUD of the same game draws nothing.
    f.drawServerHud();
    EXPECT_EQ(f.brightPixels(Box{-400, -240, 400, 240}), 0) << "server";

    // Touch mode with the fire button on the left: the corner elements move
    // to the right, the buttons to the left.
    GLOBAL->config.touchFiringMethod = 1;
    OQA->pInput->inputMode = 2;
    f.rig.onClient([&] { hud->placeElements(); });
    EXPECT_EQ(hud->side, 1);
    EXPECT_EQ(touchFireButtonPos.x, -370.0f);
    f.rig.step(2);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("hud-frame-touch-left.png")));
    EXPECT_GT(f.brightPixels(Box{280, 200, 400, 240}), 400) << "score panel on the right";
    EXPECT_GT(f.brightPixels(Box{-400, -240, -340, -180}), 100) << "fire button at the bottom left";
    EXPECT_GT(f.brightPixels(Box{-400, 180, -250, 240}), 100) << "pause and missile buttons at the top left";
    OQA->pInput->inputMode = 0;
    GLOBAL->config.touchFiringMethod = 0;

    // The campaign counters of debug flag 0x100, centred below the bar.
    const int without = f.brightPixels(Box{-120, 100, 120, 200});
    OQA->debugLevel = 0x100;
    f.draw();
    OQA->debugLevel = 0;
    EXPECT_TRUE(f.save(testOutputPath("hud-frame-debug.png")));
    EXPECT_GT(f.brightPixels(Box{-120, 100, 120, 200}), without + 200) << "debug lines";
}

// An eight-digit score with its separators, the "Extra life!" popup and four
// two-digit counters in each layout of the HUD: on the left, mirrored for a
// right-to-left language, mirrored by the touch fire button on the left, and
// both at once. The popup is shown while the HUD takes its new layout. Each
// text lies inside the screen, clear of its edge, on its panel.
TEST(HudFrame, ScorePopupAndCountersFitTheScreenInEveryLayout) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(APP_DIR + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    ContextHud* hud = f.hud();
    PlayerInfo* p = f.record();
    ASSERT_NE(p, nullptr);
    PlayerObject* ship = p->pPlayerObject.get();
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->primaryWeapon.get(), nullptr);
    p->score = 12345678;
    p->lives = 12;
    p->missiles = 34;
    p->food = 99;
    ship->primaryWeapon->powerLevel = 20;
    EXPECT_EQ(Global::formatThousands(p->score), L"12,345,678");
    // The shown score counts up to the score in under two seconds.
    f.rig.step(100);
    ASSERT_EQ(hud->shownScore(p), 12345678);

    // The widths the layout leaves: the score ends 92 in from the edge, the
    // last counter on the right starts 18 in.
    float width = 0.0f, height = 0.0f;
    GLOBAL->fontMedium->measureText(L"12,345,678", false, nullptr, &width, &height);
    EXPECT_LE(width, 88.0f) << "score";
    GLOBAL->fontSmall->measureText(L"99", false, nullptr, &width, &height);
    EXPECT_LE(width, 16.0f) << "counter";

    struct Layout {
        const char* name;
        int rightToLeft;
        int firingMode;  // 1: the touch fire button on the left
        int inputMode;   // 2: touch
        int side;
    };
    const Layout layouts[] = {
        {"mouse", 0, 0, 0, -1},
        {"right-to-left", 1, 0, 0, 1},
        {"touch-fire-left", 0, 1, 2, 1},
        {"right-to-left-touch-fire-left", 1, 1, 2, -1},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        ScopedFontLanguage language(L"1252", L"Yes", l.rightToLeft);
        GLOBAL->config.touchFiringMethod = l.firingMode;
        OQA->pInput->inputMode = l.inputMode;
        while (BasicLink* old = hud->popupList.firstChild) delete old;
        hud->popupList.appendChild(new BonusPopup(L"Extra life!", L"50,000", 0x80FF0000u, hud->side));
        f.rig.onClient([&] { hud->placeElements(); });
        ASSERT_EQ(hud->side, l.side);
        // 0.6 s: the popup has glided in and not begun to scroll.
        f.rig.step(30);

        f.draw();
        EXPECT_TRUE(f.save(testOutputPath(std::string("hud-fit-") + l.name + ".png")));
        f.drawHud();
        const EdgeView view(f.readFrame(), l.side);

        // The score, white, in the corner: all ten characters, clear of the
        // edge, ending 92 in.
        const EdgeView::Ink score = view.ink(0, 130, 200, 240, 200);
        ASSERT_FALSE(score.empty());
        EXPECT_GE(score.near, 3) << "score";
        EXPECT_LE(score.far, 92) << "score";
        EXPECT_GE(score.far - score.near, 70) << "score";
        EXPECT_EQ(view.uncoveredAround(score), 0) << "score";

        // The popup's title from 2 in, its value to 206 in, on the tab.
        const EdgeView::Ink popup = view.ink(0, 300, 170, 204, 100);
        ASSERT_FALSE(popup.empty());
        EXPECT_GE(popup.near, 2) << "popup";
        EXPECT_LE(popup.far, 206) << "popup";
        EXPECT_GE(popup.far - popup.near, 190) << "popup";
        EXPECT_EQ(view.uncoveredAround(popup), 0) << "popup";

        // The four counters along the bottom, on the counter panel.
        const EdgeView::Ink counters = view.ink(0, 300, -240, -210, 150);
        ASSERT_FALSE(counters.empty());
        EXPECT_GE(counters.near, 3) << "counters";
        EXPECT_GE(counters.far - counters.near, 125) << "counters";
        EXPECT_EQ(view.uncoveredAround(counters), 0) << "counters";
    }
    OQA->pInput->inputMode = 0;
    GLOBAL->config.touchFiringMethod = 0;
}

TEST(HudFrame, NetworkGameScoreboard) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(APP_DIR + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f(2);
    GameClient* second = f.rig.joinLateClient();
    ASSERT_NE(second, nullptr);
    f.rig.step(5);
    PlayerInfo* p = f.record();
    ASSERT_NE(p, nullptr);
    MyRootObject* root = static_cast<MyRootObject*>(f.rig.client->root);
    int rows = 0;
    for (BasicLink* l = root->playerInfoList->firstChild; l; l = l->next) {
        auto* info = static_cast<PlayerInfo*>(l);
        info->name = rows == 0 ? L"Ann" : L"Bartholomew the Magnificent of Far Away";
        info->score = 1000 * (rows + 1);
        info->colour = rows == 0 ? 0xFF4040FFu : 0xFF40FF40u;
        ++rows;
    }
    ASSERT_EQ(rows, 2);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("hud-frame-scoreboard.png")));
    // The board in the top right corner, two rows under the title; the
    // second name is cut before the values' column.
    EXPECT_GT(f.brightPixels(Box{190, 150, 400, 240}), 300) << "scoreboard";
    EXPECT_LT(f.brightPixels(Box{190, 60, 400, 140}), 80) << "below the board";
    // In the second row, the green name ends before its blue score begins
    // (the board's own blue edge lies left of x 300).
    auto green = [](int r, int g, int b) { return r + g + b > 200 && g > b; };
    auto blue = [](int r, int g, int b) { return r + g + b > 200 && b > g; };
    int nameEnd = -1000, scoreStart = 1000;
    for (int x = 190; x < 400; ++x) {
        if (f.countPixels(Box{x, 176, x + 1, 194}, green) > 0) nameEnd = x;
        if (x >= 300 && scoreStart == 1000 && f.countPixels(Box{x, 176, x + 1, 194}, blue) > 0) scoreStart = x;
    }
    EXPECT_GT(nameEnd, 300) << "the name";
    EXPECT_LT(scoreStart, 400) << "the score";
    EXPECT_LT(nameEnd, scoreStart);
}

namespace {

// Escape on the server's controls opens the pause panel on the client.
PauseOverlay* pauseFromTheServer(HudFrameRig& f) {
    auto* server = dynamic_cast<PlayerInfo*>(f.rig.serverRoot()->playerInfoList->getChild(0));
    if (!server) return nullptr;
    server->controls.newKey = DIK_ESCAPE;
    f.rig.tickServerRoot();
    server->controls.newKey = 0;
    f.rig.step(10);
    return dynamic_cast<PauseOverlay*>(f.rig.clientRoot()->contextOverlay.get());
}

// A translated row in play: the chapter and wave banners, a tip on the tip
// line (naming keys of the row, highlighted, or broken at its bar), then the
// pause panel over the game in the row's words.
struct HudRowCase {
    const char* what;
    const char* archive;       // the data set the row's fonts come from
    const wchar_t* codePage;   // of the fonts; "" the default
    const wchar_t* composite;  // "Yes" where accents are composed
    const wchar_t* rigFonts;   // the code page of the fonts the rig loads; "" the main archive's
    int row;
    const wchar_t* chapter;
    const wchar_t* wave;
    int tip;         // the tip's text
    int keys[2];     // the key names it is formatted with; 0 none
    const wchar_t* formattedTip;         // "" unchecked
    std::vector<std::wstring> tipLines;  // the tip line's labels, top down; empty unchecked
    const wchar_t* resume;
    const wchar_t* quit;
    const char* banners;  // picture names
    const char* paused;
};

}  // namespace

TEST(HudFrame, TranslatedRowsBannersTipsAndPausePanel) {
    SKIP_WITHOUT_WINDOW();
    const HudRowCase cases[] = {
        {"Italian", "QV5demo.dat", L"1252", L"Yes", L"", 3, L"Capitolo 1", L"Ondata 1", TEXT_TIPFIRE,
         {TEXT_DIK_RETURN, TEXT_DIK_SEMICOLON},
         L"Premi \x1E{ffff00}INVIO\x1E{000001} o \x1E{ffff00}\u00F2\x1E{000001} per aprire il fuoco.", {},
         L"Riprendi partita", L"Esci dalla partita", "hud-frame-italian.png", "hud-frame-italian-pause.png"},
        {"Spanish", "QV5demo.dat", L"1252", L"Yes", L"", 4, L"Cap\u00EDtulo 1", L"Oleada 1", TEXT_TIPHEAT, {0, 0}, L"",
         {L"Consejo: evita que las armas se sobrecalienten",
          L"vigilando el indicador de calor de arriba a la izquierda."},
         L"Reanudar partida", L"Salir de la partida", "hud-frame-spanish-banners.png", "hud-frame-spanish-pause.png"},
        {"Polish", "QV5demo.dat.1250", L"1250", L"No", L"", 5, L"Rozdzia\u0142 1", L"Fala 1", TEXT_TIPHEAT, {0, 0}, L"",
         {L"Rada: Unikasz przegrzania broni", L"obserwuj\u0105c wska\u017Anik w lewym g\u00F3rnym rogu."},
         L"Wzn\u00F3w gr\u0119", L"Zako\u0144cz gr\u0119", "hud-frame-polish.png", "hud-frame-polish-pause.png"},
        {"Russian", "QV5demo.dat.1251", L"1251", L"No", L"1251", 7, L"\u0413\u043b\u0430\u0432\u0430 1",
         L"\u0412\u043e\u043b\u043d\u0430 1", TEXT_TIPFIRE, {TEXT_DIK_SPACE, TEXT_DIK_RETURN},
         L"\u041d\u0430\u0436\u043c\u0438\u0442\u0435 \x1E{ffff00}\u041f\u0440\u043e\u0431\u0435\u043b\x1E{000001} "
         L"\u0438\u043b\u0438 \x1E{ffff00}Enter\x1E{000001}, \u0447\u0442\u043e\u0431\u044b "
         L"\u043e\u0442\u043a\u0440\u044b\u0442\u044c \u043e\u0433\u043e\u043d\u044c.",
         {}, L"\u041f\u0440\u043e\u0434\u043e\u043b\u0436\u0438\u0442\u044c \u0438\u0433\u0440\u0443",
         L"\u0412\u044b\u0439\u0442\u0438 \u0438\u0437 \u0438\u0433\u0440\u044b", "hud-frame-russian.png",
         "hud-frame-russian-pause.png"},
    };
    for (const HudRowCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(std::filesystem::exists(APP_DIR + "/" + c.archive));
        ScopedFontLanguage fontLanguage(c.codePage, c.composite);
        HudFrameRig f(0, c.rigFonts);
        Language& language = *f.rig.language;
        language.setLanguage(c.row);
        ContextHud* hud = f.hud();
        ASSERT_NE(hud, nullptr);
        const std::wstring chapter = language.formatText(TEXT_CHAPTERX, 1);
        const std::wstring wave = language.formatText(TEXT_WAVEX, 1);
        const std::wstring tip = c.keys[0] ? language.formatText(c.tip, language.getText(c.keys[0]).c_str(),
                                                                 language.getText(c.keys[1]).c_str())
                                           : language.getText(c.tip);
        EXPECT_EQ(chapter, c.chapter);
        EXPECT_EQ(wave, c.wave);
        if (*c.formattedTip) {
            EXPECT_EQ(tip, c.formattedTip);
        }
        hud->messageLine1.showText(chapter, 30.0);
        hud->messageLine2.showText(wave, 30.0);
        hud->messageLine9.showText(tip, 30.0);
        if (!c.tipLines.empty()) {
            // One label a line, the first ended by the bar.
            std::vector<const TextLabel*> lines;
            for (unsigned i = 0; i < hud->messageLine9.getChildCount(); ++i)
                if (const auto* label = dynamic_cast<const TextLabel*>(hud->messageLine9.getChild(int(i))))
                    lines.push_back(label);
            ASSERT_EQ(lines.size(), c.tipLines.size());
            for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]->text, c.tipLines[i]) << i;
            EXPECT_LT(lines[1]->position.y, lines[0]->position.y);
        }
        f.rig.step(100);
        f.drawHud();
        EXPECT_TRUE(f.save(testOutputPath(c.banners)));
        EXPECT_GT(f.brightPixels(Box{-150, 85, 150, 130}), 100) << "chapter";
        EXPECT_GT(f.brightPixels(Box{-150, 30, 150, 75}), 100) << "wave";
        EXPECT_GT(f.brightPixels(Box{-200, -240, 200, -200}), c.tipLines.empty() ? 50 : 100) << "tip";

        PauseOverlay* pause = pauseFromTheServer(f);
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->resumeButton->caption, c.resume);
        EXPECT_EQ(pause->quitButton->caption, c.quit);
        f.draw();
        EXPECT_TRUE(f.save(testOutputPath(c.paused)));
        EXPECT_GT(f.brightPixels(Box{-150, -60, 150, 60}), 200) << "pause panel";
        language.setLanguage(0);
    }
}
