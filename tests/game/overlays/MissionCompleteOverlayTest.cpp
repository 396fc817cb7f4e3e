// The mission overview: the page built from a local game client's controller
// and the current profile at the start of a mission, at the ending, after
// planet 6, with counts that grew, the bonuses left out, medals won once and
// twice, touch input, the footer fading in, and counts at the ends of the
// 32-bit range.
#include "game/overlays/MissionCompleteOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/PercentageBar.h"
#include "app/ProfileData.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Texture.h"
#include "fx/TextLabel.h"
#include "game/controller/GameController.h"
#include "game/vocabulary/Tally.h"
#include "support/GameRig.h"

namespace {

// The top byte is alpha, which the footer test reads with a shift by 24. Below it come blue, green
// and red, so NEW is a lime green, OWNED a light blue and MISSING a darker blue.
constexpr uint32_t NEW = 0xff00ff80u;
constexpr uint32_t OWNED = 0xfff0a800u;
constexpr uint32_t MISSING = 0xff805900u;

// One local game for the whole suite; every test starts from a fresh mission.
class MissionOverview : public testing::Test {
public:
    // Shared by all the tests of the suite, so whatever a test changes in the controller, the
    // profile or the input stays changed until SetUp resets it. The fixture owns it from
    // SetUpTestSuite to TearDownTestSuite.
    static GameRig* game;
    GameController* gc = nullptr;

    static void SetUpTestSuite() {
        game = new GameRig();
        game->addDataSetStubs(16);
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }
    // Both tally arrays have to be cleared: the page shows the live count and also its growth over
    // the saved one, so a leftover in either would change names, colours or "+n" marks. Building a
    // page also writes to the live tallies, as the starting weapon's count goes from 0 to 1, so
    // even a test that sets nothing leaves something to reset.
    void SetUp() override {
        gc = game->clientController();
        ASSERT_NE(gc, nullptr);
        std::fill(std::begin(gc->getAwards().tallies), std::end(gc->getAwards().tallies), 0);
        std::fill(std::begin(gc->getAwards().savedTallies), std::end(gc->getAwards().savedTallies), 0);
        gc->setPlanet(0);
        gc->setDifficulty(0);
        gc->setWaveProgress(0.0f);
        ProfileData& profile = game->profile();
        std::fill(std::begin(profile.unlockableObtained), std::end(profile.unlockableObtained), false);
        std::fill(std::begin(profile.unlockableOn), std::end(profile.unlockableOn), 0);
        game->screen.input->inputMode = 0;
    }
    // The page as the client builds it.
    MissionCompleteOverlay* build(bool bFinal = false) {
        MissionCompleteOverlay* page = nullptr;
        // The constructor has to run in the client's role, because the page takes its figures from
        // the local client's controller. The values are read while it is built, so tests set
        // tallies, planet, difficulty and input mode before this call. The caller owns the page
        // and deletes it.
        game->onClient([&] { page = new MissionCompleteOverlay(bFinal); });
        return page;
    }
};
GameRig* MissionOverview::game = nullptr;

std::vector<TextLabel*> labels(const MissionCompleteOverlay& page) {
    std::vector<TextLabel*> found;
    // The first cast is unchecked and relies on every child of the page being an OqaBase; the
    // dynamic_cast then picks out the labels. They come back in child order.
    for (BasicLink* link = page.firstChild; link; link = link->next)
        if (auto* label = dynamic_cast<TextLabel*>(static_cast<OqaBase*>(link))) found.push_back(label);
    return found;
}

std::vector<TextLabel*> labelsReading(const MissionCompleteOverlay& page, const std::wstring& text) {
    std::vector<TextLabel*> found;
    // The whole text must match. A name followed by a count, such as Vulcan Chaingun with its 3,
    // is not found by the name alone.
    for (TextLabel* label : labels(page))
        if (label->text == text) found.push_back(label);
    return found;
}

// The one label at the point; NULL when none or several.
TextLabel* labelAt(const MissionCompleteOverlay& page, float x, float y) {
    TextLabel* found = nullptr;
    int n = 0;
    for (TextLabel* label : labels(page))
        if (label->position.x == x && label->position.y == y) {
            found = label;
            ++n;
        }
    return n == 1 ? found : nullptr;
}

// Comparing typeid takes plain Renderables only, where a dynamic_cast would also let derived
// classes through. The order is the child order, and the tests use it as the medal's index: 0 to
// 11 are medals and 12 is the trophy for the difficulty.
std::vector<Renderable*> medalPictures(const MissionCompleteOverlay& page) {
    std::vector<Renderable*> found;
    for (BasicLink* link = page.firstChild; link; link = link->next) {
        auto* r = static_cast<Renderable*>(static_cast<OqaBase*>(link));
        if (typeid(*r) == typeid(Renderable)) found.push_back(r);
    }
    return found;
}

// Row y of panel line i (the upper panels' first lines for an 800 x 480 screen).
float rowY(float y0, int i) { return y0 - 18.0f * static_cast<float>(i); }

// The origin is the middle of the 800 x 480 screen, hence the 400 and 240 taken off. The left
// edges come to -378 and 158, the first lines to 156, -6 and 105. In the weapon and bonus panels a
// name starts 50 right of the edge, and a weapon's growth mark is placed at 42.
constexpr float WEAPON_X0 = 22.0f - 400.0f;
constexpr float BONUS_X0 = 400.0f - 242.0f;
constexpr float UPPER_Y0 = 396.0f - 240.0f;
constexpr float SATELLITE_Y0 = 234.0f - 240.0f;
constexpr float ARTIFACT_Y0 = 345.0f - 240.0f;

}  // namespace

TEST_F(MissionOverview, MissionStartShowsNothingButTheStartingWeapon) {
    MissionCompleteOverlay* page = build();

    EXPECT_EQ(labelsReading(*page, L"Mission Overview").size(), 1u);
    EXPECT_EQ(labelsReading(*page, L"0.00%").size(), 1u);
    // Four artifacts, four satellites, twelve bonuses and twelve weapons unknown.
    EXPECT_EQ(labelsReading(*page, L"???").size(), 4u + 4u + 12u + 12u);
    for (int i = 0; i < 4; i++) {
        TextLabel* artifact = labelAt(*page, -73.0f, rowY(ARTIFACT_Y0, i));
        ASSERT_NE(artifact, nullptr);
        EXPECT_EQ(artifact->text, L"???");
        EXPECT_EQ(artifact->color, MISSING);
        EXPECT_EQ(artifact->flags, 3);
    }
    // The starting weapon counts once, new, grown by one.
    EXPECT_EQ(gc->getAwards().tallies[TALLY_WEAPONS + 10], 1);
    TextLabel* hypergun = labelAt(*page, WEAPON_X0 + 50.0f, rowY(UPPER_Y0, 10));
    ASSERT_NE(hypergun, nullptr);
    EXPECT_EQ(hypergun->text, L"Hypergun");
    EXPECT_EQ(hypergun->color, NEW);
    TextLabel* growth = labelAt(*page, WEAPON_X0 + 42.0f, rowY(UPPER_Y0, 10));
    ASSERT_NE(growth, nullptr);
    EXPECT_EQ(growth->text, L"+1");
    EXPECT_EQ(growth->color, NEW);
    EXPECT_EQ(growth->flags, 9);
    EXPECT_EQ(labelsReading(*page, L"+1").size(), 1u);
    // Thirteen dark medals, no counts.
    const std::vector<Renderable*> medals = medalPictures(*page);
    ASSERT_EQ(medals.size(), 13u);
    // Black at about half opacity (alpha 0x80 of 0xff), the tint of a medal not yet won. A won one
    // is drawn with 0xffffffff.
    for (Renderable* medal : medals) EXPECT_EQ(medal->color, 0x80000000u);
    EXPECT_FLOAT_EQ(medals[0]->position.x, -340.0f);
    EXPECT_FLOAT_EQ(medals[12]->position.x, 340.0f);
    EXPECT_FLOAT_EQ(medals[6]->position.y, -135.0f);
    EXPECT_FLOAT_EQ(medals[6]->scale.x, 0.25f);
    EXPECT_EQ(labelsReading(*page, L"Click to continue").size(), 1u);
    delete page;
}

TEST_F(MissionOverview, TheBarShowsTheProgressLimitedToWhole) {
    struct Case {
        float progress;
        bool bFinal;
        const wchar_t* title;
        const wchar_t* percentage;
        float fraction;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Finite values are limited to 0..1, so 1.5 gives 1 and -0.25 gives 0. NaN and infinity both
    // give 0, so infinity must be caught before the limiting, which alone would turn it into 1.
    // The title follows bFinal and not the progress: 0.5 and 0 appear here under the overview
    // title.
    const Case cases[] = {
        {1.0f, true, L"Mission Complete!", L"100.00%", 1.0f},  {0.5f, false, L"Mission Overview", L"50.00%", 0.5f},
        {1.5f, true, L"Mission Complete!", L"100.00%", 1.0f},  {-0.25f, false, L"Mission Overview", L"0.00%", 0.0f},
        {std::nanf(""), false, L"Mission Overview", L"0.00%", 0.0f}, {inf, false, L"Mission Overview", L"0.00%", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        gc->setWaveProgress(c.progress);
        MissionCompleteOverlay* page = build(c.bFinal);
        EXPECT_EQ(labelsReading(*page, c.title).size(), 1u);
        TextLabel* label = labelAt(*page, 0.0f, 150.0f);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, c.percentage);
        PercentageBar* bar = nullptr;
        for (BasicLink* link = page->firstChild; link; link = link->next)
            if (auto* b = dynamic_cast<PercentageBar*>(static_cast<OqaBase*>(link))) bar = b;
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->fraction, c.fraction);
        EXPECT_EQ(bar->position.y, 150.0f);
        delete page;
    }
}

TEST_F(MissionOverview, AfterPlanetSixTheSecondArtifactIsNew) {
    // The planet alone decides the artifacts here, since SetUp left every tally at zero. At planet
    // 6 artifact 0 is owned, artifact 1 is new and the other two are unknown.
    gc->setPlanet(6);
    MissionCompleteOverlay* page = build();
    const struct {
        const wchar_t* text;
        uint32_t colour;
        const wchar_t* mark;
    } rows[] = {{L"The Blade of Revolution", OWNED, nullptr},
                {L"The Source of Power", NEW, L"\x01"},
                {L"???", MISSING, nullptr},
                {L"???", MISSING, nullptr}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        TextLabel* name = labelAt(*page, -73.0f, rowY(ARTIFACT_Y0, i));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text, rows[i].text);
        EXPECT_EQ(name->color, rows[i].colour);
        TextLabel* mark = labelAt(*page, -81.0f, rowY(ARTIFACT_Y0, i));
        // Checks both directions, a missing mark and an unexpected one. The mark stands 8 units
        // left of the name, at -81 against -73.
        EXPECT_EQ(mark != nullptr, rows[i].mark != nullptr);
        if (mark) {
            EXPECT_EQ(mark->text, rows[i].mark);
            EXPECT_EQ(mark->color, NEW);
        }
    }
    delete page;
}

TEST_F(MissionOverview, CountsShowTheirNumberAndTheirGrowth) {
    int32_t* now = gc->getAwards().tallies;
    int32_t* before = gc->getAwards().savedTallies;
    // Three now against one before: the name carries the count 3 and the mark beside it reads 3 -
    // 1 = +2.
    now[TALLY_WEAPONS + 3] = 3;
    before[TALLY_WEAPONS + 3] = 1;
    // Had before, no more since: owned, no mark.
    now[TALLY_SATELLITES + 2] = 1;
    before[TALLY_SATELLITES + 2] = 1;
    now[TALLY_BONUSES + 12] = 2;
    MissionCompleteOverlay* page = build();

    TextLabel* weapon = labelAt(*page, WEAPON_X0 + 50.0f, rowY(UPPER_Y0, 3));
    ASSERT_NE(weapon, nullptr);
    // The literal is split because a hex escape takes every hex digit after it: written in one
    // piece, \x0c3 would be a single character instead of \x0c followed by 3. The same goes for
    // the other counts below.
    EXPECT_EQ(weapon->text, L"Vulcan Chaingun \x0c"
                            L"3");
    EXPECT_EQ(weapon->color, NEW);
    TextLabel* growth = labelAt(*page, WEAPON_X0 + 42.0f, rowY(UPPER_Y0, 3));
    ASSERT_NE(growth, nullptr);
    EXPECT_EQ(growth->text, L"+2");

    TextLabel* satellite = labelAt(*page, -73.0f, rowY(SATELLITE_Y0, 2));
    ASSERT_NE(satellite, nullptr);
    EXPECT_EQ(satellite->text, L"Bird-Flu Gun");
    EXPECT_EQ(satellite->color, OWNED);
    EXPECT_EQ(labelAt(*page, -81.0f, rowY(SATELLITE_Y0, 2)), nullptr);

    // Bonus 12 stands on the eleventh line: 11 takes none.
    TextLabel* bonus = labelAt(*page, BONUS_X0 + 50.0f, rowY(UPPER_Y0, 11));
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->text, L"Key collected \x0c"
                           L"2");
    EXPECT_EQ(bonus->color, NEW);
    delete page;
}

TEST_F(MissionOverview, BonusesElevenAndThirteenTakeNoLine) {
    // A count of one adds no number to a name, so the rows can be compared with the bare names.
    for (int i = 0; i < 14; i++) gc->getAwards().tallies[TALLY_BONUSES + i] = 1;
    MissionCompleteOverlay* page = build();
    const wchar_t* const listed[] = {L"Pecking order", L"Extra life!",   L"Extra missile!", L"Max power!",
                                     L"Weapon switch", L"Firepower",     L"Multi-kill",     L"Charity",
                                     L"Super size me!", L"Clean sweep", L"Early bird",     L"Key collected"};
    for (int line = 0; line < 12; line++) {
        TextLabel* row = labelAt(*page, BONUS_X0 + 50.0f, rowY(UPPER_Y0, line));
        ASSERT_NE(row, nullptr) << line;
        EXPECT_EQ(row->text, listed[line]);
    }
    EXPECT_EQ(labelAt(*page, BONUS_X0 + 50.0f, rowY(UPPER_Y0, 12)), nullptr);
    EXPECT_TRUE(labelsReading(*page, L"Career medals awarded").empty());
    EXPECT_TRUE(labelsReading(*page, L"Satellite").empty());
    delete page;
}

TEST_F(MissionOverview, MedalsShowTheirCountFromTwoAndTheTrophyOfTheDifficulty) {
    struct Case {
        int32_t difficulty;
        size_t trophyFrame;
    };
    // The trophy frame is 12 plus the difficulty limited to 0..2: 7 counts as 2 and gives 14, -3
    // counts as 0 and gives 12.
    const Case cases[] = {{0, 12}, {2, 14}, {7, 14}, {-3, 12}};
    Texture* medalsTexture = dynamic_cast<Texture*>(game->resources->find(L"medals", false));
    ASSERT_NE(medalsTexture, nullptr);
    int32_t* now = gc->getAwards().tallies;
    now[TALLY_MEDALS + 1] = 1;
    now[TALLY_MEDALS + 4] = 2;
    gc->getAwards().savedTallies[TALLY_MEDALS + 4] = 2;
    // The tallies are set once for all four pages. Medal 1 must read "+1" on each of them, so
    // building a page must not copy the live counts into the saved ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        gc->setDifficulty(c.difficulty);
        MissionCompleteOverlay* page = build();
        const std::vector<Renderable*> medals = medalPictures(*page);
        ASSERT_EQ(medals.size(), 13u);
        EXPECT_EQ(medals[12]->pSkin, medalsTexture->skins[c.trophyFrame]);
        EXPECT_EQ(medals[4]->pSkin, medalsTexture->skins[4]);
        EXPECT_EQ(medals[1]->color, 0xffffffffu);
        // Won once, since the last summary: no count, "+1" below.
        TextLabel* once = labelAt(*page, medals[1]->position.x, -160.0f);
        ASSERT_NE(once, nullptr);
        EXPECT_EQ(once->text, L"+1");
        EXPECT_EQ(once->color, NEW);
        EXPECT_EQ(once->flags, 0x14);
        // Twice, before: the count right of the picture (a 16-wide stub: 2 units).
        const std::vector<TextLabel*> counts = labelsReading(*page, L"\x0c"
                                                                    L"2");
        ASSERT_EQ(counts.size(), 1u);
        // The stub picture is 16 wide and drawn at scale 0.25, so it covers 4 units, and its right
        // edge lies 2 from its centre.
        EXPECT_FLOAT_EQ(counts[0]->position.x, medals[4]->position.x + 2.0f);
        EXPECT_FLOAT_EQ(counts[0]->position.y, -135.0f);
        EXPECT_EQ(counts[0]->color, MISSING);
        EXPECT_EQ(counts[0]->flags, 0x12);
        EXPECT_EQ(labelAt(*page, medals[4]->position.x, -160.0f), nullptr);
        delete page;
    }
}

TEST_F(MissionOverview, UnlockablesShowKeyOrLockAndTheirSwitch) {
    ProfileData& profile = game->profile();
    profile.unlockableObtained[0] = true;
    profile.unlockableOn[0] = 1;
    // Obtained but left switched off: it shows the key at y = -205 and no switch mark below it at
    // -220.
    profile.unlockableObtained[30] = true;
    MissionCompleteOverlay* page = build();
    TextLabel* first = labelAt(*page, -290.0f, -205.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, L"\x0f");
    EXPECT_EQ(first->color, OWNED);
    TextLabel* on = labelAt(*page, -290.0f, -220.0f);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->text, L"\x01");
    EXPECT_EQ(on->color, NEW);
    TextLabel* last = labelAt(*page, 366.0f, -205.0f);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text, L"\x0f");
    EXPECT_EQ(labelAt(*page, 366.0f, -220.0f), nullptr);
    // There are 31 unlockables, 0 to 30. Two show the key, which leaves 31 - 2 = 29 locks.
    EXPECT_EQ(labelsReading(*page, L"\x0e").size(), 29u);
    // A new artifact is marked with the same character. At planet 0 there is none, so the single
    // match is the switch of unlockable 0.
    EXPECT_EQ(labelsReading(*page, L"\x01").size(), 1u);
    delete page;
}

TEST_F(MissionOverview, TouchInputAsksForATap) {
    // The mode has to be set before the page is built, because the footer's wording is chosen
    // then.
    game->screen.input->inputMode = 2;
    MissionCompleteOverlay* page = build();
    EXPECT_EQ(labelsReading(*page, L"Tap to continue").size(), 1u);
    EXPECT_TRUE(labelsReading(*page, L"Click to continue").empty());
    delete page;
    game->screen.input->inputMode = 0;
}

TEST_F(MissionOverview, TheFooterIsHiddenForThreeSecondsAndWholeAtFour) {
    MissionCompleteOverlay* page = build();
    std::vector<TextLabel*> found = labelsReading(*page, L"Click to continue");
    ASSERT_EQ(found.size(), 1u);
    TextLabel* footer = found[0];
    EXPECT_EQ(footer->position.y, -240.0f);
    EXPECT_EQ(footer->flags, 0x25);
    Oqa& engine = game->engine;
    // Moves the clock on by a quarter second and ticks the page once. The old time is saved first,
    // or the frame would have no length. The tick's own arguments are zero, yet the page's time
    // reaches 4.0, so it takes its time from the frame limiter.
    auto frame = [&] {
        engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
        engine.frameLimiter.frameTime += 0.25;
        ++engine.frameCount;
        page->tickContext(0.0, 0.0);
    };
    // Eleven frames make 2.75 s, still inside the three-second delay.
    for (int i = 0; i < 11; i++) frame();
    EXPECT_GT(footer->delay, 0.0);
    frame();
    frame();
    frame();
    // Fourteen frames make 3.5 s: the delay is over and the alpha is still below full.
    EXPECT_LT(footer->color >> 24, 0xffu);
    frame();
    frame();
    EXPECT_EQ(footer->color >> 24, 0xffu);
    // Sixteen frames of 0.25 s. The sum is exact in binary, so plain equality holds.
    EXPECT_EQ(page->time, 4.0);
    EXPECT_FALSE(page->bCloseRequested);
    delete page;
}

TEST_F(MissionOverview, CountsAtTheEndsOfTheRangeShowTheirGrowthWhole) {
    // 2147483647 + 2147483648 = 4294967295, which does not fit in 32 signed bits, so the
    // difference has to be taken in a wider type.
    EXPECT_EQ(MissionCompleteOverlay::growthText(INT_MAX, INT_MIN), L"+4294967295");
    int32_t* now = gc->getAwards().tallies;
    int32_t* before = gc->getAwards().savedTallies;
    now[TALLY_WEAPONS + 0] = INT_MAX;
    before[TALLY_WEAPONS + 0] = INT_MIN;
    // The opposite case: a negative count reads as not owned, and a count that fell gets no growth
    // mark.
    now[TALLY_WEAPONS + 1] = INT_MIN;
    before[TALLY_WEAPONS + 1] = INT_MAX;
    now[TALLY_MEDALS + 0] = INT_MAX;
    before[TALLY_MEDALS + 0] = INT_MIN;
    MissionCompleteOverlay* page = build();
    TextLabel* big = labelAt(*page, WEAPON_X0 + 50.0f, rowY(UPPER_Y0, 0));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->text, L"Ion Blaster \x0c"
                         L"2147483647");
    EXPECT_EQ(big->color, NEW);
    TextLabel* growth = labelAt(*page, WEAPON_X0 + 42.0f, rowY(UPPER_Y0, 0));
    ASSERT_NE(growth, nullptr);
    EXPECT_EQ(growth->text, L"+4294967295");
    TextLabel* small = labelAt(*page, WEAPON_X0 + 50.0f, rowY(UPPER_Y0, 1));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->text, L"???");
    EXPECT_EQ(small->color, MISSING);
    EXPECT_EQ(labelAt(*page, WEAPON_X0 + 42.0f, rowY(UPPER_Y0, 1)), nullptr);
    // One for weapon 0 and one for medal 0, which have the same pair of counts.
    EXPECT_EQ(labelsReading(*page, L"+4294967295").size(), 2u);
    delete page;
}
