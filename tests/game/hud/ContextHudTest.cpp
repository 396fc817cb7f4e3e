// The HUD of a local game's client: its side, touch buttons and message
// lines, the popup list's scrolling, the score count-up, the destruction
// meter, the heat bars and the overheat beep, the scoreboard names and the silent server.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "game/controller/GameController.h"
#include "game/framework/PlayerInfo.h"
#include "game/hud/BonusPopup.h"
#include "game/hud/ContextHud.h"
#include "game/player/PlayerObject.h"
#include "game/session/MyRootObject.h"
#include "support/GameRig.h"
#include "support/GlyphFont.h"

namespace {

// A joined local game built by the root object.
class HudRig : public GameRig {
public:
    HudRig() : GameRig(Setup{.bShellController = false}) { step(2); }

    ContextHud* hud(NetRole* role = nullptr) const { return controllerOf(role ? role : client)->getHud(); }
    GameController* clientGC() const { return controllerOf(client); }
    PlayerInfo* clientRecord() {
        PlayerInfo* record = nullptr;
        onClient([&] { record = static_cast<MyRootObject*>(client->root)->findLocalPlayerInfo(); });
        return record;
    }
    // Steps for that many seconds of play.
    void play(double seconds) { step(static_cast<int>(std::lround(seconds / FRAME))); }
    int popups(NetRole* role = nullptr) const {
        int n = 0;
        for (BasicLink* l = hud(role)->popupList.firstChild; l; l = l->next) ++n;
        return n;
    }
    BonusPopup* popup(int i) const {
        BasicLink* l = hud()->popupList.firstChild;
        while (l && i-- > 0) l = l->next;
        return static_cast<BonusPopup*>(l);
    }
    void addPopup(NetRole* role = nullptr) {
        hud(role)->popupList.appendChild(new BonusPopup(L"Extra life!", L"1,000", 0xFFFFFFFFu, hud(role)->side));
    }
};

}  // namespace

TEST(HudSide, ReadingDirectionFiringModeAndGameType) {
    // Firing modes: 0 automatic, 1 fire button left, 2 fire button right, 3 two fingers.
    struct Case {
        bool bSecond;
        int direction;
        int mode;
        int gameType;
        int side;
    };
    const Case cases[] = {
        {false, 1, 0, 0, -1}, {false, 1, 1, 0, 1},  {false, 1, 2, 0, -1}, {false, 1, 3, 0, -1},
        {false, -1, 0, 0, 1}, {false, -1, 1, 0, -1}, {false, -1, 2, 2, 1}, {false, 1, 1, 2, 1},
        // Two players on one computer: the right fire button flips, the left one does not.
        {false, 1, 1, 1, -1}, {false, 1, 2, 1, 1},  {true, 1, 0, 1, 1},   {true, 1, 2, 1, -1},
        {true, -1, 0, 1, -1}, {true, -1, 2, 1, 1},  {true, 1, 1, 1, 1},   {false, -1, 1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContextHud::computeSide(c.bSecond, c.direction, c.mode, c.gameType), c.side)
            << "second " << c.bSecond << " direction " << c.direction << " mode " << c.mode << " type "
            << c.gameType;
}

TEST(HudLayout, TouchButtonsAndMessageLinesOfTheLogicalScreen) {
    HudRig rig;
    ContextHud* hud = rig.hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->side, -1);
    struct Button {
        const Vector* pos;
        float x, y;
    };
    for (const Button& b : {Button{&touchPauseButtonPos, 300, 210}, Button{&touchMissileButtonPos, 370, 210},
                            Button{&touchFireButtonPos, 370, -210}}) {
        EXPECT_EQ(b.pos->x, b.x);
        EXPECT_EQ(b.pos->y, b.y);
        EXPECT_EQ(b.pos->z, 0.0f);
    }

    struct Line {
        int messenger;
        float y;
        unsigned flags;
        bool bAnimated;
    };
    for (const Line& l : {Line{1, 105, 0x14, true}, Line{2, 50, 0x14, true}, Line{3, 10, 0x14, true},
                          Line{9, -240, 0x24, false}}) {
        TextDisplay* line = hud->getMessageLine(l.messenger);
        ASSERT_NE(line, nullptr) << l.messenger;
        EXPECT_EQ(line->position[0], 0.0f);
        EXPECT_EQ(line->position[1], l.y) << l.messenger;
        EXPECT_EQ(line->alignFlags, l.flags) << l.messenger;
        EXPECT_EQ(line->bAnimateGlyphs, l.bAnimated) << l.messenger;
        EXPECT_FALSE(line->bDeleteWhenEmpty);
    }
    EXPECT_EQ(hud->messageLine9.wrapWidth, 400.0f);
    EXPECT_EQ(hud->getMessageLine(0), nullptr);
    EXPECT_EQ(hud->getMessageLine(4), nullptr);

    // An emptied line stays for the next message.
    hud->messageLine2.showText(L"Wave 1", 1.0);
    EXPECT_NE(hud->messageLine2.firstChild, nullptr);
    hud->messageLine2.showText(L"", 1.0);
    rig.step(2);
    EXPECT_EQ(hud->getMessageLine(2), &hud->messageLine2);
    EXPECT_EQ(hud->messageLine2.firstChild, nullptr);
}

TEST(HudLayout, TwoPlayersOnOneComputerLeaveRoomBelowTheButtons) {
    HudRig rig;
    rig.onClient([&] {
        const int32_t saved = rig.client->gameType;
        rig.client->gameType = 1;
        ContextHud hud;
        EXPECT_EQ(touchPauseButtonPos.y, 180.0f);
        EXPECT_EQ(touchMissileButtonPos.y, 180.0f);
        EXPECT_EQ(touchFireButtonPos.y, -180.0f);
        rig.client->gameType = saved;
    });
}

TEST(HudPopups, ScrollAfterOneSecondAndDropOnePerRow) {
    HudRig rig;
    for (int i = 0; i < 3; ++i) rig.addPopup();
    rig.step(1);
    // The column at the screen edge, rows 30 apart from H2 - 50.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.popup(i)->basePosition.x, -400.0f);
        EXPECT_EQ(rig.popup(i)->basePosition.y, 190.0f - 30.0f * float(i));
    }
    rig.play(0.96);
    EXPECT_EQ(rig.hud()->popupScroll, 0.0f);
    // From then on 30 units per second.
    rig.play(0.5);
    EXPECT_NEAR(rig.hud()->popupScroll, 14.4f, 0.7f);
    EXPECT_EQ(rig.popups(), 3);
    rig.play(0.46);
    EXPECT_EQ(rig.popups(), 3);
    rig.play(0.1);
    EXPECT_EQ(rig.popups(), 2);
    EXPECT_LT(rig.hud()->popupScroll, 3.0f);
    // The next one is older than a second already: it scrolls on at once.
    rig.play(1.1);
    EXPECT_EQ(rig.popups(), 1);
    rig.play(2.0);
    EXPECT_EQ(rig.popups(), 0);
    EXPECT_EQ(rig.hud()->popupScroll, 0.0f);
}

TEST(HudPopups, NewPopupBelowTheScrollingOnes) {
    HudRig rig;
    rig.addPopup();
    rig.addPopup();
    rig.play(1.5);
    rig.addPopup();
    const float scroll = rig.hud()->popupScroll;
    rig.step(1);
    const int y0 = static_cast<int>(scroll) + 190;
    EXPECT_GT(scroll, 10.0f);
    EXPECT_EQ(rig.popup(2)->basePosition.y, float(y0 - 60));
    EXPECT_EQ(rig.popup(0)->basePosition.y, float(y0));
}

TEST(HudScore, CountsUpAndStopsAtTheScore) {
    HudRig rig;
    PlayerInfo* record = rig.clientRecord();
    ASSERT_NE(record, nullptr);
    record->score = 1000;
    rig.step(1);
    int32_t last = rig.hud()->shownScore(record);
    EXPECT_LT(last, 100);
    bool bBelow = false;
    for (int i = 0; i < 60; ++i) {
        rig.step(1);
        const int32_t shown = rig.hud()->shownScore(record);
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 1000);
        bBelow = bBelow || (shown > 0 && shown < 1000);
        last = shown;
    }
    EXPECT_TRUE(bBelow);
    EXPECT_EQ(last, 1000);
    // The target is score + 3; the count never shows more than the score.
    EXPECT_EQ(rig.hud()->displayedScore.to, 1003.0f);
    EXPECT_GT(rig.hud()->displayedScore.value, 1000.0f);
}

TEST(HudDestruction, SampleSetsTheLevelThenFallsBackInAQuarterSecond) {
    HudRig rig;
    PlayerInfo* record = rig.clientRecord();
    ContextHud* hud = rig.hud();
    rig.clientGC()->setUnlockable(14, true);
    record->damageTally = 500;
    rig.step(1);
    EXPECT_EQ(record->damageTally, 0);
    EXPECT_NEAR(hud->destructionLevel.value, 0.275f, 1e-5f);
    // 500 points in a quarter second: 2000 per second, the arrow toward the bar.
    EXPECT_EQ(hud->destructionLabel.text, std::wstring(L"\x04") + L"2000");
    // Held while the sample lives, then linear to 0 in 0.25 s.
    rig.play(0.2);
    EXPECT_NEAR(hud->destructionLevel.value, 0.275f, 1e-5f);
    int frames = 0;
    while (hud->destructionLevel.value >= 0.275f && frames < 50) {
        rig.step(1);
        ++frames;
    }
    EXPECT_TRUE(hud->destructionLabel.text.empty());
    const float firstFall = hud->destructionLevel.value;
    EXPECT_GT(firstFall, 0.2f);
    rig.play(0.2);
    EXPECT_GT(hud->destructionLevel.value, 0.0f);
    rig.play(0.06);
    EXPECT_EQ(hud->destructionLevel.value, 0.0f);

    // The level for a rate, capped at 1.
    struct Case {
        float rate, level;
    };
    for (const Case& c : {Case{0, 0.025f}, Case{2000, 0.275f}, Case{7800, 1.0f}, Case{100000, 1.0f}})
        EXPECT_NEAR(ContextHud::destructionLevelFor(c.rate), c.level, 1e-6f) << c.rate;
}

TEST(HudDestruction, NothingCollectedWhileTheMeterIsOff) {
    HudRig rig;
    PlayerInfo* record = rig.clientRecord();
    record->damageTally = 500;
    rig.step(1);
    EXPECT_EQ(record->damageTally, 500);
    EXPECT_EQ(rig.hud()->destructionLevel.value, 0.0f);
}

TEST(HudScoreboard, NamesCutAt128UnitsWithAnEllipsis) {
    GameRig rig(GameRig::Setup{.joinFrames = 0});
    // Glyphs 5 units wide with 1 unit of spacing; 'W' is 7 wide.
    GlyphFont glyphs(5, 8, 1);
    glyphs.finish();
    struct Case {
        std::wstring name;
        std::wstring shown;
    };
    const Case cases[] = {
        {std::wstring(21, L'A'), std::wstring(21, L'A')},           // 125 units
        {std::wstring(22, L'A'), std::wstring(21, L'A') + L"..."},  // 131 units
        {std::wstring(16, L'W'), std::wstring(16, L'W')},           // 127 units
        {std::wstring(17, L'W'), std::wstring(16, L'W') + L"..."},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(ContextHud::fitName(glyphs.font.get(), c.name, 128.0f), c.shown);
}

TEST(HudRoles, NothingOnTheServerNorWithoutALocalRecord) {
    HudRig rig;
    rig.addPopup(rig.server);
    rig.controllerOf(rig.server)->setUnlockable(14, true);
    rig.play(2.5);
    // The server's HUD neither places, ticks nor drops its popups.
    EXPECT_EQ(rig.popups(rig.server), 1);
    auto* popup = static_cast<BonusPopup*>(rig.hud(rig.server)->popupList.firstChild);
    EXPECT_EQ(popup->timeInState, 0.0);
    EXPECT_EQ(rig.hud(rig.server)->popupScroll, 0.0f);
    EXPECT_EQ(rig.hud(rig.server)->displayedScore.value, 0.0f);

    // A client whose record has not arrived: nothing moves either.
    PlayerInfo* record = rig.clientRecord();
    ASSERT_NE(record, nullptr);
    const uint32_t owner = record->connectionID;
    record->connectionID = PlayerInfo::NO_CONNECTION;
    rig.addPopup();
    const float target = rig.hud()->displayedScore.to;
    record->score = 500;
    rig.play(2.5);
    EXPECT_EQ(rig.popups(), 1);
    EXPECT_EQ(rig.popup(0)->timeInState, 0.0);
    EXPECT_EQ(rig.hud()->displayedScore.to, target);
    record->connectionID = owner;
    rig.step(1);
    EXPECT_GT(rig.popup(0)->timeInState, 0.0);
}

TEST(HudHeat, BarFractionsAtGaugeHalf) {
    // The gauge is 1 when cool; bar k fills with (heat - 0.1 k) / (0.96 - 0.09 k).
    const float expected[5] = {0.521f, 0.460f, 0.385f, 0.290f, 0.167f};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(ContextHud::heatFraction(0.5f, k), expected[k], 0.0005f) << k;
    struct Case {
        float gauge;
        int k;
        float fraction;
    };
    for (const Case& c : {Case{1.0f, 0, 0.0f}, Case{1.0f, 4, 0.0f}, Case{0.0f, 0, 1.0f}, Case{0.0f, 4, 1.0f},
                          Case{0.04f, 0, 1.0f}, Case{0.7f, 3, 0.0f}})
        EXPECT_NEAR(ContextHud::heatFraction(c.gauge, c.k), c.fraction, 1e-6f) << c.gauge << " bar " << c.k;
}

TEST(HudHeat, OneBeepPerFallBelowAfterRisingAbove) {
    HudRig rig;
    Sound* beep = rig.addSound(L"overheatBeep");
    PlayerInfo* record = rig.clientRecord();
    ASSERT_NE(record, nullptr);
    PlayerObject* ship = record->pPlayerObject.get();
    ASSERT_NE(ship, nullptr);
    ship->heatRecovery = 0;
    rig.step(1);
    // A cool ship at the start does not beep.
    EXPECT_EQ(rig.soundStarts(beep), 0);
    struct Case {
        float gauge;
        int beeps;
    };
    const Case cases[] = {
        {0.5f, 0}, {0.14f, 1}, {0.1f, 1}, {0.2f, 1}, {0.12f, 1},  // not above 0.3 in between
        {0.31f, 1}, {0.149f, 2}, {0.0f, 2}, {1.0f, 2}, {0.05f, 3},
    };
    for (const Case& c : cases) {
        ship->heatReserve = static_cast<int32_t>(c.gauge * 1000000.0f);
        rig.step(1);
        EXPECT_EQ(rig.soundStarts(beep), c.beeps) << "gauge " << c.gauge;
    }
}
