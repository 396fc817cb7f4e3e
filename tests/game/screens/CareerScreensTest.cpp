// The career screens on a screen stack with a player "Ace": the statistics'
// twelve lines and their formats, the unlockables' strip, purchases and
// exclusion groups, the ship customisation's options, swatches and preview,
// and the medals' pages and camera flights.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/SpaceshipCustomizationData.h"
#include "app/Unlockable.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Skin.h"
#include "fx/ContextBlender.h"
#include "fx/InterpolatedValue.h"
#include "fx/TextLabel.h"
#include "game/player/SpaceshipModel.h"
#include "game/screens/ColorSwatch.h"
#include "game/screens/ContextCareerMedals.h"
#include "game/screens/ContextCareerStatistics.h"
#include "game/screens/ContextCareerUnlockables.h"
#include "game/screens/ContextSpaceshipCustomization.h"
#include "game/screens/MedalsItem.h"
#include "game/screens/UnlockablePanel.h"
#include "menu/ContextMessageBox.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuTextChoice.h"
#include "support/SetupScreenRig.h"
#include "support/StandInScreen.h"

namespace {

// The children of a type, in list order.
template <class T>
std::vector<T*> childrenOf(const OqaBase* parent) {
    // Each child is itself a link of its parent's list, so a link casts straight to OqaBase and
    // dynamic_cast then picks the wanted type, subclasses included: asking for ColorSwatch also
    // returns the colour, value and picture items. Callers index the result, so the list order has
    // to be kept. The pointers stay owned by the parent and end with it.
    std::vector<T*> found;
    for (BasicLink* link = parent->firstChild; link; link = link->next)
        if (auto* child = dynamic_cast<T*>(static_cast<OqaBase*>(link))) found.push_back(child);
    return found;
}

// Frames of 0.02 s for about that many seconds.
void runFor(SetupScreenRig& rig, double seconds) {
    // Rounding, not truncation, turns the time into frames: a quotient that falls just below a
    // whole number in floating point would otherwise lose a frame. 0.18 s makes 9 frames and 0.3 s
    // makes 15.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02)); ++i) rig.frame();
}

// Sets a flag while the screen ticks its children, once.
class FlipDuringTick : public OqaBase {
public:
    // Points straight into the profile's flags, so the profile has to outlive the item.
    int32_t* flag;
    int32_t value;
    FlipDuringTick(int32_t* flag_, int32_t value_) : flag(flag_), value(value_) {}
    void tick(double, double) override {
        *flag = value;
        // Removal is asked for in the same tick as the write. An item that stayed would force its
        // value again in the next frame, over whatever the screen had settled on.
        bDestroyRequested = true;
    }
};

// A right-to-left language while it lives; the menus lay out for it.
struct RightToLeft {
    SetupScreenRig& rig;
    // Raise the guard before building the screen under test, because the screens take their
    // positions while they are constructed. Declared after the rig, it is also destroyed before
    // it, so the reference is still good in the destructor.
    explicit RightToLeft(SetupScreenRig& r) : rig(r) { rig.language.rightToLeft = 1; }
    ~RightToLeft() {
        rig.language.rightToLeft = 0;
        // The layout direction is static and outlives the rig, so clearing the rig's language
        // alone would leave the next test's menus mirrored.
        ContextMenu::layoutDirection.setRightToLeft(0);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Statistics

namespace {

// The twelve label and value texts of a statistics screen, in order.
std::vector<TextLabel*> statisticsLines(ContextCareerStatistics* screen) {
    std::vector<TextLabel*> labels = childrenOf<TextLabel>(screen);
    // The first text label stands ahead of the twelve lines and is dropped, which leaves line i's
    // label at 2 * i and its value at 2 * i + 1. Erasing from an empty list is undefined, so the
    // screen must have at least that one label.
    labels.erase(labels.begin());
    return labels;
}

}  // namespace

TEST(CareerStatistics, FreshProfileLinesWhereTheyStand) {
    SetupScreenRig rig;
    auto* screen = rig.show(new ContextCareerStatistics());
    const std::vector<TextLabel*> lines = statisticsLines(screen);
    ASSERT_EQ(lines.size(), 24u);
    const wchar_t* labels[] = {L"Career score",       L"Flight time",    L"Missions flown",  L"Missions completed",
                               L"Missiles fired",     L"Lives lost",     L"Keys collected",  L"Shot accuracy",
                               L"Powerups collected", L"Food collected", L"Coins collected", L"Kill ratio"};
    const wchar_t* values[] = {L"0", L"00:00:00", L"0",     L"0",     L"0",     L"0",
                               L"0", L"0.00%",    L"0.00%", L"0.00%", L"0.00%", L"0.00%"};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const TextLabel* label = lines[2 * i];
        const TextLabel* value = lines[2 * i + 1];
        const float y = 150.0f - 30.0f * static_cast<float>(i);
        EXPECT_EQ(label->text, labels[i]);
        EXPECT_EQ(label->color, 0xfff0a800u);
        EXPECT_EQ(label->position, Vector(-5.0f, y, 0.0f));
        // The flags belong to the side of the centre line, not to the kind of text: 0x18 goes with
        // x = -5 and 0x12 with x = 5. The right-to-left test finds both pairs exchanged between
        // label and value.
        EXPECT_EQ(label->flags, 0x18);
        EXPECT_EQ(label->bShadow, 0);
        EXPECT_EQ(label->font, rig.global->fontMedium);
        EXPECT_EQ(value->text, values[i]);
        EXPECT_EQ(value->color, 0xffffffffu);
        EXPECT_EQ(value->position, Vector(5.0f, y, 0.0f));
        EXPECT_EQ(value->flags, 0x12);
        EXPECT_EQ(value->bShadow, 1);
    }
}

// Each case sets the career record; the line's value is read from a new screen.
TEST(CareerStatistics, ValuesOfTheCareerRecord) {
    // The setter is a plain function pointer, so the lambdas in the table must not capture
    // anything. The line counts from 0 in the order of statisticsLines.
    struct Case {
        const char* what;
        void (*set)(Stats&);
        int line;
        const wchar_t* value;
    };
    // Times drop the fraction: 100000.9 s is 27 x 3600 + 46 x 60 + 40, and hours may pass two
    // digits. The cap is the largest 32-bit signed count, 2147483647 s = 596523 h 14 min 7 s,
    // while NaN and negative times read as zero. A score is billions x 1,000,000,000 plus the low
    // part; a low part of 2,000,000,000 does not fit below one billion and adds nothing. A share
    // whose total is 0 reads 0.00% instead of dividing by zero.
    const Case cases[] = {
        {"7 of 9 hits", [](Stats& s) { s.shotsFired.set(9), s.shotsImpacted.set(7); }, 7, L"77.78%"},
        {"powerups", [](Stats& s) { s.powerupsSpawned.set(4), s.powerupsCollected.set(1); }, 8, L"25.00%"},
        {"food", [](Stats& s) { s.foodSpawned.set(3), s.foodCollected.set(3); }, 9, L"100.00%"},
        {"coins", [](Stats& s) { s.coinsSpawned.set(8), s.coinsCollected.set(1); }, 10, L"12.50%"},
        {"kills", [](Stats& s) { s.enemiesSpawned.set(1000), s.enemiesKilled.set(999); }, 11, L"99.90%"},
        {"kills without enemies", [](Stats& s) { s.enemiesSpawned.set(0), s.enemiesKilled.set(5); }, 11, L"0.00%"},
        {"100000.9 s", [](Stats& s) { s.playTime = 100000.9; }, 1, L"27:46:40"},
        {"360000 s", [](Stats& s) { s.playTime = 360000.0; }, 1, L"100:00:00"},
        {"no number", [](Stats& s) { s.playTime = std::numeric_limits<double>::quiet_NaN(); }, 1, L"00:00:00"},
        {"negative", [](Stats& s) { s.playTime = -5.0; }, 1, L"00:00:00"},
        {"1e300 s, capped", [](Stats& s) { s.playTime = 1e300; }, 1, L"596523:14:07"},
        {"billions 1", [](Stats& s) { s.scoreBillions.set(1), s.score.set(234567890); }, 0, L"1,234,567,890"},
        {"billions 2, low 5", [](Stats& s) { s.scoreBillions.set(2), s.score.set(5); }, 0, L"2,000,000,005"},
        {"billions 0", [](Stats& s) { s.scoreBillions.set(0), s.score.set(1234567); }, 0, L"1,234,567"},
        {"damaged low part", [](Stats& s) { s.scoreBillions.set(1), s.score.set(2000000000); }, 0, L"1,000,000,000"},
        {"missions flown", [](Stats& s) { s.missionsFlown.set(12345); }, 2, L"12,345"},
        {"missions completed", [](Stats& s) { s.missionsCompleted.set(3); }, 3, L"3"},
        {"missiles", [](Stats& s) { s.missilesUsed.set(1000); }, 4, L"1,000"},
        {"lives", [](Stats& s) { s.livesLost.set(42); }, 5, L"42"},
        {"keys", [](Stats& s) { s.keysCollected.set(77); }, 6, L"77"},
    };
    SetupScreenRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One rig serves all the cases, so the record is cleared first; otherwise the shots of the
        // first case would still be there in the later ones. The screen is not put on the stack,
        // hence the unique_ptr that deletes it.
        rig.profile().career.reset();
        c.set(rig.profile().career);
        // Built complete by the constructor.
        std::unique_ptr<ContextCareerStatistics> screen(new ContextCareerStatistics());
        EXPECT_EQ(statisticsLines(screen.get())[2 * c.line + 1]->text, c.value);
    }
}

// French: the score grouped by plain spaces beside the label, the share as it is.
TEST(CareerStatistics, FrenchScoreAndShare) {
    SetupScreenRig rig;
    // The language has to be chosen before the screen is built: the texts are read right after
    // construction, with no frame in between that could renew them.
    rig.language.setLanguage(1);
    rig.profile().career.reset();
    rig.profile().career.score.set(1234567);
    rig.profile().career.shotsFired.set(4);
    rig.profile().career.shotsImpacted.set(3);
    std::unique_ptr<ContextCareerStatistics> screen(new ContextCareerStatistics());
    const std::vector<TextLabel*> lines = statisticsLines(screen.get());
    EXPECT_EQ(lines[0]->text, L"Score de carri\u00E8re");
    EXPECT_EQ(lines[1]->text, L"1 234 567");
    EXPECT_EQ(lines[14]->text, L"Pr\u00E9cision du tir");
    EXPECT_EQ(lines[15]->text, L"75.00%");
}

// German: the score grouped by full stops beside the label, the share as it is.
TEST(CareerStatistics, GermanScoreAndShare) {
    SetupScreenRig rig;
    rig.language.setLanguage(2);
    rig.profile().career.reset();
    // Seven digits make two group separators appear, so both the character and its places are
    // checked: 1.234.567.
    rig.profile().career.score.set(1234567);
    rig.profile().career.shotsFired.set(4);
    rig.profile().career.shotsImpacted.set(3);
    std::unique_ptr<ContextCareerStatistics> screen(new ContextCareerStatistics());
    const std::vector<TextLabel*> lines = statisticsLines(screen.get());
    EXPECT_EQ(lines[0]->text, L"Karrierepunkte");
    EXPECT_EQ(lines[1]->text, L"1.234.567");
    EXPECT_EQ(lines[14]->text, L"Treffsicherheit");
    EXPECT_EQ(lines[15]->text, L"75.00%");
}

TEST(CareerStatistics, RightToLeftSwapsTheColumns) {
    SetupScreenRig rig;
    RightToLeft rtl(rig);
    auto* screen = rig.show(new ContextCareerStatistics());
    const std::vector<TextLabel*> lines = statisticsLines(screen);
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[0]->color, 0xfff0a800u);
    // Left to right this label stands at -5 with flags 0x18. Here it takes over the value's place
    // and flags, and the value takes the label's, so position and flags have to change together.
    EXPECT_EQ(lines[0]->position, Vector(5.0f, 150.0f, 0.0f));
    EXPECT_EQ(lines[0]->flags, 0x12);
    EXPECT_EQ(lines[1]->position, Vector(-5.0f, 150.0f, 0.0f));
    EXPECT_EQ(lines[1]->flags, 0x18);
}

// ---------------------------------------------------------------------------
// Unlockables

namespace {

std::vector<UnlockablePanel*> panelsOf(ContextCareerUnlockables* screen) {
    // The panels are children of the strip, which has a camera of its own, and not of the screen.
    // They come in list order, which the opening test finds to be index order.
    return childrenOf<UnlockablePanel>(screen->panelStrip);
}

MenuTextChoice* switchOf(UnlockablePanel* panel) {
    std::vector<MenuTextChoice*> found = childrenOf<MenuTextChoice>(panel);
    // A panel carries a switch only once it is bought; before that the answer is null. Callers
    // that read through the result must have the unlockable obtained first.
    return found.empty() ? nullptr : found[0];
}

}  // namespace

TEST(CareerUnlockables, StripArrowsKeyIconAndTheOpeningSlide) {
    SetupScreenRig rig;
    auto* screen = new ContextCareerUnlockables();
    // The slide is under way from construction: value is where the strip stands now and to is
    // where it will rest. The target is the index times the 250 units between panels, so index 1
    // rests at 250 with panel 0 and panel 2 on either side.
    EXPECT_EQ(screen->scroll->value, -250.0f);
    EXPECT_EQ(screen->scroll->to, 250.0f);
    EXPECT_EQ(screen->currentIndex, 1);
    rig.show(screen);
    EXPECT_EQ(firstTextLabel(screen)->text, L"Career Unlockables");
    EXPECT_EQ(screen->panelStrip->pNavigationParent.get(), screen);

    const std::vector<UnlockablePanel*> panels = panelsOf(screen);
    ASSERT_EQ(panels.size(), 31u);
    // The sum covers the whole price table with one number, next to the few prices checked singly.
    // Two changes that cancel each other out would still pass.
    int total = 0;
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(panels[i]->position, Vector(250.0f * i, 20.0f, 0.0f)) << i;
        EXPECT_EQ(panels[i]->index, i);
        total += panels[i]->price;
    }
    EXPECT_EQ(total, 3710);
    EXPECT_EQ(panels[0]->price, 10);
    EXPECT_EQ(panels[10]->title, L"Superstar hero");
    EXPECT_EQ(panels[30]->price, 1000);
    EXPECT_EQ(panels[30]->title, L"Zarov Odezu");
    // The back button, the arrows and the 31 panels are the keys' items.
    EXPECT_EQ(screen->countNavigationItems(), 34);

    EXPECT_EQ(screen->leftButton->caption, L"\x03");
    EXPECT_EQ(screen->leftButton->position, Vector(-128.0f, -200.0f, 0.0f));
    EXPECT_EQ(screen->leftButton->getFrameWidth(), 50.0f);
    EXPECT_EQ(screen->rightButton->caption, L"\x04");
    EXPECT_EQ(screen->rightButton->position, Vector(128.0f, -200.0f, 0.0f));
    EXPECT_EQ(screen->pKeyIcon->position, Vector(-20.0f, -150.0f, 0.0f));
    EXPECT_EQ(screen->pKeyIcon->pSkin, rig.resources.find(L"keyIcon:0", true));

    // Sliding in: not there after 0.2 s, at rest after 0.26 s.
    runFor(rig, 0.18);
    // Above 0 means that more than half of the 500 units from -250 to 250 are done, and below 250
    // that the slide has not ended early.
    EXPECT_LT(screen->scroll->value, 250.0f);
    EXPECT_GT(screen->scroll->value, 0.0f);
    runFor(rig, 0.06);
    EXPECT_EQ(screen->scroll->value, 250.0f);
    // The eye and the target move by the same amount, so the view pans along the strip. Moving
    // only one of them would turn the camera.
    EXPECT_EQ(screen->panelStrip->pCamera->eye.x, 250.0f);
    EXPECT_EQ(screen->panelStrip->pCamera->target.x, 250.0f);
    EXPECT_EQ(screen->unlockedText(), L"Unlocked: 0/31");
}

TEST(CareerUnlockables, PriceBoundaryAndAPurchase) {
    SetupScreenRig rig;
    ProfileData& profile = rig.profile();
    // Panel 1 costs 10: with 10 it offers Unlock, panel 4 (20) only its price.
    profile.counters[ProfileData::KEYS_COUNTER].set(10);
    auto* screen = rig.show(new ContextCareerUnlockables());
    // The opening slide has to be over before the tap below, since panel 1 has to stand still
    // where the tap is aimed.
    runFor(rig, 0.3);
    const std::vector<UnlockablePanel*> panels = panelsOf(screen);
    EXPECT_EQ(panels[1]->state, UnlockablePanel::STATE_AFFORDABLE);
    EXPECT_EQ(panels[4]->state, UnlockablePanel::STATE_TOO_DEAR);
    // The panels compare the keys with their price in every frame, so changing the counter and
    // running one frame is enough. 19 is one short of panel 4's price of 20, and exactly 20
    // already affords it.
    profile.counters[ProfileData::KEYS_COUNTER].set(19);
    rig.frame();
    EXPECT_EQ(panels[4]->state, UnlockablePanel::STATE_TOO_DEAR);
    profile.counters[ProfileData::KEYS_COUNTER].set(20);
    rig.frame();
    EXPECT_EQ(panels[4]->state, UnlockablePanel::STATE_AFFORDABLE);

    // Unlock on panel 1: the keys go, it is bought and on, and shows its switch.
    ASSERT_NE(panels[1]->buyButton, nullptr);
    // The button stands in the strip's world, so the tap goes through the strip and not through
    // the screen. Of the 20 keys the price of 10 is taken, which leaves 10.
    rig.tap(screen->panelStrip, panels[1]->buyButton);
    EXPECT_EQ(profile.counters[ProfileData::KEYS_COUNTER].get(), 10);
    EXPECT_TRUE(profile.unlockableObtained[1]);
    EXPECT_EQ(profile.unlockableOn[1], 1);
    // The purchase writes the profile in one frame, and the panel changes to its owned state in
    // the next.
    rig.frame();
    EXPECT_EQ(panels[1]->state, UnlockablePanel::STATE_OWNED);
    ASSERT_NE(switchOf(panels[1]), nullptr);
    EXPECT_EQ(*switchOf(panels[1])->pValue, 1);
    // Panel 4 (20) is now too dear.
    EXPECT_EQ(panels[4]->state, UnlockablePanel::STATE_TOO_DEAR);
    EXPECT_EQ(screen->unlockedText(), L"Unlocked: 1/31");
}

// The flags as the frame starts, one change made while the screen ticks,
// and what stays on.
TEST(CareerUnlockables, ExclusionGroupsKeepOneOn) {
    struct Flip {
        int index;
        int32_t value;
    };
    // The lists hold indices of unlockables that are on; those not named are off.
    struct Case {
        const char* what;
        std::vector<int> onBefore;
        std::vector<Flip> flips;
        std::vector<int> onAfter;
    };
    // Within a group the unlockable just turned on wins over those already on, which are cleared.
    // If two are turned on in one frame the lower index stays, whatever the order of the writes:
    // 30 is flipped before 28, yet 28 remains. Turning one off leaves the group empty, and neither
    // the other group nor an index outside both, such as 4, is touched.
    const Case cases[] = {
        {"background 2 while 0 is on", {0}, {{2, 1}}, {2}},
        {"paint job 29 while 28 is on", {28}, {{29, 1}}, {29}},
        {"paint job 29 while 28 and 30 are on", {28, 30}, {{29, 1}}, {29}},
        {"paint job 29 off", {29}, {{29, 0}}, {}},
        {"28 and 30 in one frame: the first", {}, {{30, 1}, {28, 1}}, {28}},
        {"the groups apart", {3}, {{30, 1}}, {3, 30}},
        {"outside the groups", {0, 28}, {{4, 1}}, {0, 4, 28}},
    };
    SetupScreenRig rig;
    ProfileData& profile = rig.profile();
    // With everything obtained each panel shows a switch, so switchOf below cannot return null.
    for (int i = 0; i < NUM_UNLOCKABLES; ++i) profile.unlockableObtained[i] = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t& on : profile.unlockableOn) on = 0;
        // The flags are set before the screen is shown, so it meets them as the earlier state and
        // takes only the flips below as changes.
        for (int i : c.onBefore) profile.unlockableOn[i] = 1;
        auto* screen = rig.show(new ContextCareerUnlockables());
        for (const Flip& f : c.flips) screen->appendChild(new FlipDuringTick(&profile.unlockableOn[f.index], f.value));
        rig.frame();
        std::vector<int> on;
        for (int i = 0; i < NUM_UNLOCKABLES; ++i)
            if (profile.unlockableOn[i]) on.push_back(i);
        EXPECT_EQ(on, c.onAfter);
        // The switches read the flags.
        EXPECT_EQ(*switchOf(panelsOf(screen)[0])->pValue, profile.unlockableOn[0]);
        // Closing is a request that a frame has to carry out. Without it this screen would remain
        // below the next case's while that case rewrites the same flags.
        screen->bCloseRequested = true;
        rig.frame();
    }
}

TEST(CareerUnlockables, BuyingBackgroundTwoTurnsBackgroundZeroOff) {
    SetupScreenRig rig;
    ProfileData& profile = rig.profile();
    profile.unlockableObtained[0] = true;
    profile.unlockableOn[0] = 1;
    profile.counters[ProfileData::KEYS_COUNTER].set(10);
    auto* screen = rig.show(new ContextCareerUnlockables());
    // Panel 2 stands at 2 x 250 = 500, beside the opening position, so it is brought to the middle
    // and left to come to rest before it is tapped.
    screen->scrollTo(2);
    runFor(rig, 0.3);
    UnlockablePanel* two = panelsOf(screen)[2];
    ASSERT_NE(two->buyButton, nullptr);
    rig.tap(screen->panelStrip, two->buyButton);
    // A purchase turns the unlockable on, and the exclusion rule treats that like a switch:
    // background 0 is off as soon as the tap is done. Its switch is read one frame later.
    EXPECT_EQ(profile.unlockableOn[0], 0);
    EXPECT_EQ(profile.unlockableOn[2], 1);
    rig.frame();
    EXPECT_EQ(*switchOf(panelsOf(screen)[0])->pValue, 0);
}

TEST(CareerUnlockables, ArrowsStepAndStopAtTheEnds) {
    SetupScreenRig rig;
    auto* screen = rig.show(new ContextCareerUnlockables());
    runFor(rig, 0.3);
    // The screen opens at index 1, which is already the left end. A tap on the disabled arrow
    // below therefore leaves the index where it is.
    EXPECT_TRUE(screen->leftButton->bItemDisabled);
    EXPECT_FALSE(screen->rightButton->bItemDisabled);
    rig.tap(screen, screen->leftButton);
    EXPECT_EQ(screen->currentIndex, 1);

    rig.tap(screen, screen->rightButton);
    EXPECT_EQ(screen->currentIndex, 2);
    EXPECT_EQ(screen->scroll->to, 500.0f);
    runFor(rig, 0.3);
    EXPECT_EQ(screen->scroll->value, 500.0f);
    EXPECT_FALSE(screen->leftButton->bItemDisabled);

    // Any index is brought into 1..29, so that the middle panel has a neighbour on both sides: 40
    // becomes 29, at 29 x 250 = 7250, and -3 becomes 1. Panels 0 and 30 can be seen but do not
    // come to the middle.
    screen->scrollTo(40);
    EXPECT_EQ(screen->currentIndex, 29);
    runFor(rig, 0.3);
    EXPECT_TRUE(screen->rightButton->bItemDisabled);
    rig.tap(screen, screen->rightButton);
    EXPECT_EQ(screen->currentIndex, 29);
    EXPECT_EQ(screen->scroll->value, 7250.0f);
    screen->scrollTo(-3);
    EXPECT_EQ(screen->currentIndex, 1);
}

// A fling keeps pushing against the end until the pointer goes down again.
TEST(CareerUnlockables, AFlingStopsAtEitherEnd) {
    struct Case {
        // The sign follows the pointer and not the strip: a negative velocity, a throw to the
        // left, raises the scroll position towards 7250.
        float velocity;
        float end;
        int index;
    };
    for (const Case& c : {Case{-20000.0f, 7250.0f, 29}, Case{20000.0f, 250.0f, 1}}) {
        SCOPED_TRACE(c.end);
        SetupScreenRig rig;
        auto* screen = rig.show(new ContextCareerUnlockables());
        // Index 15 rests at 3750, which is 3500 units from both 250 and 7250, so the two flings
        // have equally far to go.
        screen->scrollTo(15);
        runFor(rig, 0.3);
        screen->flingVelocity = c.velocity;
        runFor(rig, 0.4);
        EXPECT_EQ(screen->scroll->value, c.end);
        EXPECT_EQ(screen->currentIndex, c.index);
        EXPECT_EQ(screen->panelStrip->pCamera->eye.x, c.end);
        // Reaching the end limits the position and leaves the velocity as it was, so a check for a
        // resting strip cannot rely on the velocity being zero.
        EXPECT_EQ(screen->flingVelocity, c.velocity);
    }
}

// A drag of the first pointer moves the strip against the pointer.
TEST(CareerUnlockables, ADragMovesTheStrip) {
    SetupScreenRig rig;
    auto* screen = rig.show(new ContextCareerUnlockables());
    screen->scrollTo(10);
    runFor(rig, 0.3);
    ASSERT_EQ(screen->scroll->value, 2500.0f);
    // Down over the strip's empty top, then 30 units left per frame.
    rig.pointAt(screen, 0.0f, 175.0f);
    TouchPoint* touch = rig.in().addPointer();
    // The press is stamped with the number of the coming frame, so that the frame run below sees
    // it as new. Position and press position start equal, which makes the distance dragged zero at
    // first.
    touch->downFrame = rig.engine().frameCount + 1;
    touch->position = touch->pressPosition = rig.in().pointer;
    rig.frame();
    EXPECT_EQ(screen->flingVelocity, 0.0f);
    float x = touch->position.x;
    for (int i = 0; i < 3; ++i) {
        x -= 30.0f;
        touch->position.x = x;
        // Each move needs its own stamp for the frame about to run, as the press did.
        touch->moveFrame = rig.engine().frameCount + 1;
        rig.frame();
    }
    // The first 30 units reach the drag distance; the frames after move the strip.
    EXPECT_GE(screen->scroll->value, 2530.0f);
    // Three moves of 30 units give 90 at most, so 2500 + 90 = 2590 is the upper bound. The lower
    // bound of 2530 asks for at least one move to have counted after the drag distance was
    // reached.
    EXPECT_LE(screen->scroll->value, 2590.0f);
    // The index is the panel nearest the middle, and it follows during the drag without waiting
    // for the release: 2590 + 125 = 2715, divided by 250, still gives 10. It would change to 11
    // from 2625 on.
    EXPECT_EQ(screen->currentIndex, static_cast<int>((screen->scroll->value + 125.0f) / 250.0f));
}

TEST(CareerUnlockables, AllBoughtReadsThirtyOneOfThirtyOne) {
    SetupScreenRig rig;
    // Only the obtained flags are set, not the on flags: the count and the owned state depend on
    // what is bought, whether or not it is in use.
    for (bool& obtained : rig.profile().unlockableObtained) obtained = true;
    auto* screen = rig.show(new ContextCareerUnlockables());
    EXPECT_EQ(screen->unlockedText(), L"Unlocked: 31/31");
    for (UnlockablePanel* panel : panelsOf(screen)) EXPECT_EQ(panel->state, UnlockablePanel::STATE_OWNED);
}

TEST(CareerUnlockables, RightToLeftMirrorsTheStripAndTheArrows) {
    SetupScreenRig rig;
    RightToLeft rtl(rig);
    auto* screen = new ContextCareerUnlockables();
    EXPECT_EQ(screen->scroll->value, 7750.0f);
    EXPECT_EQ(screen->scroll->to, 7250.0f);
    // Mirrored, the index counts places from the low x end and not panels: 7250 / 250 = 29, while
    // panel 0 stands at 7500, which is place 30. The slide comes in from 7750, beyond that end.
    EXPECT_EQ(screen->currentIndex, 29);
    rig.show(screen);
    const std::vector<UnlockablePanel*> panels = panelsOf(screen);
    EXPECT_EQ(panels[0]->position.x, 7500.0f);
    EXPECT_EQ(panels[30]->position.x, 0.0f);
    EXPECT_EQ(screen->leftButton->position.x, 128.0f);
    EXPECT_EQ(screen->rightButton->position.x, -128.0f);
}

// ---------------------------------------------------------------------------
// Spaceship customisation

namespace {

struct CustomizationRig : SetupScreenRig {
    ContextSpaceshipCustomization* screen = nullptr;
    explicit CustomizationRig(bool bAllOn = true) {
        // Unlockables 5 to 9 open the options that start out locked. Being on is what counts, so
        // the obtained flags are left alone, and they are set before the screen is built because
        // the captions and locks depend on them.
        if (bAllOn)
            for (int i = 5; i <= 9; ++i) profile().unlockableOn[i] = 1;
        screen = show(new ContextSpaceshipCustomization());
    }
    // The click lands in the second frame; the grid follows in the next.
    void choose(int option) {
        tap(screen, screen->optionButtons[option]);
        frame();
    }
    // Read afresh at each call, since choosing an option replaces the grid. Pointers taken before
    // a choose belong to the old one.
    std::vector<ColorSwatch*> swatches() const { return childrenOf<ColorSwatch>(screen->choiceGrid); }
    // The values of the grid's swatches, as they are stored.
    std::vector<uint32_t> values() const {
        // The three kinds of item each hold their own value, so each is tried in turn. A swatch of
        // a further kind would add nothing here and make this list shorter than swatches(), which
        // checked() relies on having equal length and order.
        std::vector<uint32_t> found;
        for (ColorSwatch* s : swatches()) {
            if (auto* c = dynamic_cast<ColorChoiceItem*>(s)) found.push_back(static_cast<uint32_t>(c->value));
            if (auto* v = dynamic_cast<ValueChoiceItem*>(s)) found.push_back(static_cast<uint32_t>(v->value));
            if (auto* p = dynamic_cast<PictureChoiceItem*>(s)) found.push_back(static_cast<uint32_t>(p->value));
        }
        return found;
    }
    // The values whose swatches wear the check mark.
    std::vector<uint32_t> checked() const {
        // Values and swatches are paired by place. A locked swatch wears a different mark, so it
        // is not reported even if its value is the stored one.
        std::vector<uint32_t> found;
        const std::vector<uint32_t> all = values();
        const std::vector<ColorSwatch*> items = swatches();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->markText() == std::wstring(1, L'\x01')) found.push_back(all[i]);
        return found;
    }
};

using S = ContextSpaceshipCustomization;

}  // namespace

TEST(SpaceshipCustomization, ButtonsWhereTheyStand) {
    CustomizationRig rig;
    ContextSpaceshipCustomization* screen = rig.screen;
    EXPECT_EQ(firstTextLabel(screen)->text, L"Spaceship Customization");
    EXPECT_EQ(screen->defaultButton->position, Vector(0.0f, -200.0f, 0.0f));
    EXPECT_EQ(screen->defaultButton->getFrameWidth(), 160.0f);
    EXPECT_EQ(screen->defaultButton->confirmMessage, L"Are you sure?");
    // The columns are 160 apart, just as wide as a button, so their edges meet at -305 + 80 = -145
    // - 80 = -225. The rows are 50 apart.
    struct Row {
        int option;
        const wchar_t* caption;
        float x;
        float y;
    };
    // In navigation order after Default and Back.
    const Row rows[] = {
        {S::OPTION_BODY_COLOR, L"Base", -305, 125},
        {S::OPTION_COCKPIT_COLOR, L"Cockpit", -145, 125},
        {S::OPTION_EXHAUST_COLOR1, L"Engine (outer)", -305, 75},
        {S::OPTION_EXHAUST_COLOR2, L"Engine (inner)", -145, 75},
        {S::OPTION_FUSELAGE_COLOR, L"Fuselage", -305, 25},
        {S::OPTION_FUSELAGE_PAINTJOB, L"Fuselage paintjob", -145, 25},
        {S::OPTION_PODS_COLOR, L"Weapon pods", -305, -25},
        {S::OPTION_PODS_PAINTJOB, L"Weapon pods paintjob", -145, -25},
        {S::OPTION_WING_COLOR, L"Tail wing", -305, -75},
        {S::OPTION_WING_PAINTJOB, L"Tail wing paintjob", -145, -75},
        {S::OPTION_PAINT_OPACITY, L"Paint density", -305, -125},
        {S::OPTION_SPECULAR, L"Shininess", -145, -125},
    };
    // Twelve options plus Default and Back. The two come first in the key order, so option row i
    // is item 2 + i, and the swatches of a grid add to this number later.
    ASSERT_EQ(screen->countNavigationItems(), 14);
    EXPECT_EQ(screen->getNavigationItem(0), screen->defaultButton);
    EXPECT_EQ(screen->getNavigationItem(1), screen->pBackButton);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        MenuButton* button = screen->optionButtons[rows[i].option];
        EXPECT_EQ(screen->getNavigationItem(2 + i), button);
        EXPECT_EQ(button->caption, rows[i].caption);
        EXPECT_EQ(button->position, Vector(rows[i].x, rows[i].y, 0.0f));
        EXPECT_EQ(button->getFrameWidth(), 160.0f);
    }
    // No grid until an option is chosen; the preview nose up in the middle.
    EXPECT_TRUE(rig.swatches().empty());
    EXPECT_EQ(screen->preview->position, Vector(0.0f, 0.0f, 0.0f));
    // 1.5707963 is a quarter turn in radians.
    EXPECT_NEAR(screen->preview->rotation.z, 1.5707963f, 1e-6f);
    EXPECT_EQ(screen->preview->hullType, 1);
}

TEST(SpaceshipCustomization, FreshProfileChecks) {
    struct Case {
        int option;
        std::vector<uint32_t> checked;
    };
    // No base colour is checked because the default, 0xff8a8883, is not one of the 42 tones
    // offered. The paint jobs, the shininess and the paint density store small numbers instead of
    // colours, hence the plain 1, 2 and 3.
    const Case cases[] = {
        {S::OPTION_BODY_COLOR, {}},
        {S::OPTION_EXHAUST_COLOR1, {0xff0000ffu}},
        {S::OPTION_EXHAUST_COLOR2, {0xff007fffu}},
        {S::OPTION_FUSELAGE_PAINTJOB, {1u}},
        {S::OPTION_SPECULAR, {2u}},
        {S::OPTION_PAINT_OPACITY, {3u}},
    };
    CustomizationRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        rig.choose(c.option);
        EXPECT_EQ(rig.checked(), c.checked);
    }
}

TEST(SpaceshipCustomization, TheSwatchSets) {
    CustomizationRig rig;
    rig.choose(S::OPTION_BODY_COLOR);
    std::vector<uint32_t> base = rig.values();
    // Two groups of 18 and a last row of six greys. Each group has three rows of six hues: dark
    // with channels up to 0x7f, full up to 0xff, and light with the empty channels raised to 0x7f.
    ASSERT_EQ(base.size(), 42u);
    EXPECT_EQ(std::vector<uint32_t>(base.begin(), base.begin() + 6),
              (std::vector<uint32_t>{0xff7f0000u, 0xff7f003fu, 0xff7f007fu, 0xff3f007fu, 0xff00007fu, 0xff003f7fu}));
    // Full, then light, of the first group; the second group's first dark tone.
    EXPECT_EQ(base[6], 0xffff0000u);
    EXPECT_EQ(base[12], 0xffff7f7fu);
    EXPECT_EQ(base[18], 0xff007f7fu);
    EXPECT_EQ(std::vector<uint32_t>(base.begin() + 36, base.end()),
              (std::vector<uint32_t>{0xff202020u, 0xff404040u, 0xff606060u, 0xff808080u, 0xffa0a0a0u, 0xffc0c0c0u}));

    rig.choose(S::OPTION_EXHAUST_COLOR1);
    const std::vector<uint32_t> hues = rig.values();
    // The colour circle has six legs on which one channel rises or falls, with four steps each: 6
    // x 4 = 24. A step is a quarter of 255 rounded down, so the blue channel runs 00, 3f, 7f, bf
    // and reaches ff at entry 4. Entry 23 is one step short of red again.
    ASSERT_EQ(hues.size(), 24u);
    EXPECT_EQ(hues[0], 0xffff0000u);
    EXPECT_EQ(hues[1], 0xffff003fu);
    EXPECT_EQ(hues[3], 0xffff00bfu);
    EXPECT_EQ(hues[23], 0xffff3f00u);
    rig.choose(S::OPTION_EXHAUST_COLOR2);
    const std::vector<uint32_t> inner = rig.values();
    // The same 24 hues, followed by black and white, which have no place on the circle.
    ASSERT_EQ(inner.size(), 26u);
    EXPECT_EQ(inner[24], 0xff000000u);
    EXPECT_EQ(inner[25], 0xffffffffu);
    rig.choose(S::OPTION_COCKPIT_COLOR);
    EXPECT_EQ(rig.values().size(), 30u);

    rig.choose(S::OPTION_SPECULAR);
    const std::vector<ColorSwatch*> steps = rig.swatches();
    ASSERT_EQ(steps.size(), 5u);
    // Step i is 255 x i / 4 rounded down: 0, 63, 127, 191, 255. Greys have equal channels, so
    // exchanging red and blue for drawing does not alter them.
    const uint32_t greys[] = {0xff000000u, 0xff3f3f3fu, 0xff7f7f7fu, 0xffbfbfbfu, 0xffffffffu};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(steps[i]->color, greys[i]) << i;

    // The count includes the plain choice, so five entries are the bare hull and four patterns,
    // the last of them ending in D.
    struct Patterns {
        int option;
        size_t count;
        const wchar_t* last;
    };
    for (const Patterns& p : {Patterns{S::OPTION_FUSELAGE_PAINTJOB, 5, L"spaceshipClassicPaintjobFuselageD"},
                              Patterns{S::OPTION_PODS_PAINTJOB, 4, L"spaceshipClassicPaintjobPodsC"},
                              Patterns{S::OPTION_WING_PAINTJOB, 5, L"spaceshipClassicPaintjobWingD"}}) {
        rig.choose(p.option);
        std::vector<PictureChoiceItem*> items = childrenOf<PictureChoiceItem>(rig.screen->choiceGrid);
        ASSERT_EQ(items.size(), p.count);
        // Entry 0 is the hull without a pattern, so it has no second picture and code that draws
        // or compares picture2 has to allow for null. The stored value is the entry's place, which
        // makes the last one count - 1.
        EXPECT_EQ(items[0]->picture2, nullptr);
        EXPECT_EQ(items[0]->picture1, rig.resources.find(L"spaceshipClassicPlain", true));
        EXPECT_EQ(items.back()->picture2, rig.resources.find(p.last, true));
        EXPECT_EQ(items.back()->value, static_cast<int32_t>(p.count - 1));
    }
}

TEST(SpaceshipCustomization, GridRowsAndRebuilds) {
    CustomizationRig rig;
    rig.choose(S::OPTION_BODY_COLOR);
    std::vector<ColorSwatch*> first = rig.swatches();
    ASSERT_EQ(first.size(), 42u);
    EXPECT_EQ(first[0]->position, Vector(111.0f, 125.0f, 0.0f));
    EXPECT_EQ(first[5]->position, Vector(361.0f, 125.0f, 0.0f));
    EXPECT_EQ(first[6]->position, Vector(111.0f, 75.0f, 0.0f));
    // Swatch i stands in column i % 6 and row i / 6, 50 units apart from (111, 125). Number 41 is
    // column 5, row 6: x = 111 + 250 = 361 and y = 125 - 300 = -175.
    EXPECT_EQ(first[41]->position, Vector(361.0f, -175.0f, 0.0f));
    EXPECT_EQ(first[41]->getFrameWidth(), 48.0f);
    // The grid is drawn last.
    EXPECT_EQ(static_cast<OqaBase*>(rig.screen->lastChild), rig.screen->choiceGrid);

    // The same option again: the same grid anew.
    const std::vector<uint32_t> values = rig.values();
    // The pointers in first belong to the grid being replaced, so from here on values are compared
    // and the swatches fetched again.
    rig.choose(S::OPTION_BODY_COLOR);
    EXPECT_EQ(rig.values(), values);
    EXPECT_EQ(rig.swatches()[0]->position, Vector(111.0f, 125.0f, 0.0f));
    rig.choose(S::OPTION_SPECULAR);
    ASSERT_EQ(rig.swatches().size(), 5u);
    EXPECT_EQ(rig.swatches()[0]->position, Vector(111.0f, 125.0f, 0.0f));
    EXPECT_EQ(rig.swatches()[4]->position, Vector(311.0f, 125.0f, 0.0f));
}

// A swatch chosen with the keys, then a new grid while the keys stand on
// it: the list holds the new swatches only, and the keys go on.
TEST(SpaceshipCustomization, ANewGridLeavesNoEntryOfTheOldOne) {
    CustomizationRig rig;
    ContextSpaceshipCustomization* screen = rig.screen;
    rig.choose(S::OPTION_BODY_COLOR);
    EXPECT_EQ(screen->navigationList.getChildCount(), 14u + 42u);
    // The navigation mode is static and would carry over into later tests, so it is put back to
    // the pointer at the end.
    ContextMenu::setMenuNavigationMode(ContextMenu::NAVIGATION_KEYS);
    rig.frame();
    rig.frame();
    const ColorSwatch* last = rig.swatches().back();
    rig.pointAt(screen, last->position.x, last->position.y);
    // Return is held for one frame only. The frames after it let the release, the click and the
    // write to the profile follow.
    rig.frame({DIK_RETURN});
    rig.frame();
    rig.frame();
    rig.frame();
    EXPECT_EQ(rig.profile().paintJob.bodyColor, 0xffc0c0c0u);

    // The click is set directly instead of tapped, because a tap would move the pointer away from
    // the old swatch. The keys have to stand on it at the moment its grid is replaced.
    screen->optionButtons[S::OPTION_SPECULAR]->bClicked = true;
    rig.frame();
    // The list's raw length is checked as well as the count of items: an entry left from the old
    // grid would make it longer than 14 + 5 = 19.
    EXPECT_EQ(screen->navigationList.getChildCount(), 14u + 5u);
    EXPECT_EQ(screen->countNavigationItems(), 19);
    // Nothing is expected of these frames beyond getting through them: the keys move on from a
    // place whose swatch is gone, which would touch any entry left behind.
    rig.frame({DIK_UP});
    rig.frame({DIK_LEFT});
    rig.frame();
    ContextMenu::setMenuNavigationMode(ContextMenu::NAVIGATION_POINTER);
}

TEST(SpaceshipCustomization, ASwatchStoresIntoTheProfile) {
    CustomizationRig rig;
    rig.choose(S::OPTION_EXHAUST_COLOR1);
    const std::vector<ColorSwatch*> hues = rig.swatches();
    rig.tap(rig.screen, hues[4]);
    // Entry 4 reads the same with red and blue exchanged, so it cannot show in which order a
    // colour is stored or drawn. Entry 22 can: two steps short of red, 0xffff7f00, it is drawn as
    // 0xff007fff.
    EXPECT_EQ(rig.profile().paintJob.exhaustColor1, 0xffff00ffu);
    EXPECT_EQ(rig.checked(), (std::vector<uint32_t>{0xffff00ffu}));
    // Drawn with red and blue exchanged.
    EXPECT_EQ(hues[22]->color, 0xff007fffu);
}

TEST(SpaceshipCustomization, LockedOptionsAnswerWithTheMessageBox) {
    CustomizationRig rig(false);
    ContextSpaceshipCustomization* screen = rig.screen;
    // The space after the lock character also ends the hex escape. Without it the F of the caption
    // would be read as a further hex digit.
    EXPECT_EQ(screen->optionButtons[S::OPTION_FUSELAGE_COLOR]->caption, L"\x0e Fuselage");
    EXPECT_EQ(screen->optionButtons[S::OPTION_FUSELAGE_PAINTJOB]->caption, L"\x0e Fuselage paintjob");
    EXPECT_EQ(screen->optionButtons[S::OPTION_SPECULAR]->caption, L"\x0e Shininess");
    EXPECT_EQ(screen->optionButtons[S::OPTION_BODY_COLOR]->caption, L"Base");
    EXPECT_EQ(screen->optionButtons[S::OPTION_EXHAUST_COLOR1]->caption, L"Engine (outer)");

    const SpaceshipCustomizationData before = rig.profile().paintJob;
    // A locked option still opens its full grid, so the player can see what there is to gain. The
    // lock acts on the swatches, each of which shows the mark and answers a click with the
    // message.
    rig.choose(S::OPTION_FUSELAGE_COLOR);
    const std::vector<ColorSwatch*> locked = rig.swatches();
    ASSERT_EQ(locked.size(), 42u);
    for (ColorSwatch* s : locked) EXPECT_EQ(s->markText(), std::wstring(1, L'\x0e'));
    const uint32_t hullColour = screen->preview->hullSprite.color;
    rig.clickAt(screen, locked[0]->position.x, locked[0]->position.y);
    rig.frame();
    auto* box = dynamic_cast<ContextMessageBox*>(rig.active());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message, L"This feature has not been unlocked yet");
    EXPECT_EQ(rig.profile().paintJob.fuselageColor, before.fuselageColor);
    // The preview is compared as well as the profile, since it would show a colour that had been
    // applied without being stored.
    EXPECT_EQ(screen->preview->hullSprite.color, hullColour);
}

TEST(SpaceshipCustomization, DefaultAsksFirst) {
    CustomizationRig rig;
    ContextSpaceshipCustomization* screen = rig.screen;
    rig.profile().paintJob.bodyColor = 0xff123456u;
    rig.frame();
    SpaceshipCustomizationData applied;
    // The expected colour goes through fromProfile, the same record the preview is compared with
    // below, and is not taken from the number written above.
    SpaceshipCustomizationData::fromProfile(&applied);
    EXPECT_EQ(screen->preview->hullSprite.color, applied.bodyColor);

    struct Answer {
        bool bYes;
        uint32_t body;
    };
    // No has to be asked first: it must find 0xff123456 still stored. After Yes the body has the
    // default 0xff8a8883, and a No could no longer show that it changes nothing.
    for (const Answer& a : {Answer{false, 0xff123456u}, Answer{true, 0xff8a8883u}}) {
        SCOPED_TRACE(a.bYes);
        rig.tap(screen, screen->defaultButton);
        // The box is active from the next frame.
        rig.frame();
        auto* box = dynamic_cast<ContextMessageBox*>(rig.active());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->message, L"Are you sure?");
        rig.tap(box, a.bYes ? box->pButton1.get() : box->pButton2.get());
        rig.frame();
        ASSERT_EQ(rig.active(), screen);
        // The button clicks as the screen ticks again; the screen takes it the frame after.
        rig.frame();
        EXPECT_EQ(rig.profile().paintJob.bodyColor, a.body);
    }
    // Read again, because the record taken earlier still holds the colour from before the reset.
    SpaceshipCustomizationData::fromProfile(&applied);
    EXPECT_EQ(screen->preview->hullSprite.color, applied.bodyColor);
}

TEST(SpaceshipCustomization, ARarePaintJobLeavesThePreview) {
    CustomizationRig rig;
    rig.frame();
    const uint32_t hull = rig.screen->preview->hullSprite.color;
    const uint32_t fuselage = rig.screen->preview->fuselagePaintSprite.color;
    rig.profile().unlockableObtained[UNLOCKABLESPACESHIP_BLACK] = true;
    rig.profile().unlockableOn[UNLOCKABLESPACESHIP_BLACK] = 1;
    SpaceshipCustomizationData rare;
    SpaceshipCustomizationData::effectiveFromProfile(&rare);
    // Keeps the test meaningful: if the rare paint job had the same body colour as the player's
    // own, an unchanged preview would prove nothing. effectiveFromProfile takes the rare job into
    // account, and the preview is expected not to.
    ASSERT_NE(rare.bodyColor, hull);
    rig.frame();
    EXPECT_EQ(rig.screen->preview->hullSprite.color, hull);
    EXPECT_EQ(rig.screen->preview->fuselagePaintSprite.color, fuselage);
}

TEST(SpaceshipCustomization, ThePreviewBanks) {
    CustomizationRig rig;
    // One swing takes four seconds, from -1 through 0 to 1 and back. The ticks pass a time step of
    // 0, so the roll has to come from the clock and not from adding up steps.
    const float rolls[] = {-1.0f, 0.0f, 1.0f, 0.0f};
    for (int second = 0; second < 4; ++second) {
        rig.screen->tickContents(static_cast<double>(second), 0.0);
        EXPECT_NEAR(rig.screen->preview->roll, rolls[second], 1e-6f) << second;
    }
}

// ---------------------------------------------------------------------------
// Medals

namespace {

std::vector<MedalsItem*> medalsOf(ContextCareerMedals* screen) { return childrenOf<MedalsItem>(screen->medalPanel); }

// The medals hang in a panel with a camera of its own. The flights move this camera, while the
// title and the buttons stay with the screen's camera.
Camera* panelCamera(ContextCareerMedals* screen) { return screen->medalPanel->pCamera; }

}  // namespace

TEST(CareerMedals, PagesOfSilhouettesInKeyOrder) {
    SetupScreenRig rig;
    auto* screen = rig.show(new ContextCareerMedals());
    EXPECT_EQ(firstTextLabel(screen)->text, L"Career Medals");
    EXPECT_EQ(firstTextLabel(screen)->position, Vector(0.0f, 200.0f, 0.0f));
    EXPECT_EQ(screen->state, ContextCareerMedals::STATE_OVERVIEW);
    const std::vector<MedalsItem*> medals = medalsOf(screen);
    ASSERT_EQ(medals.size(), 39u);
    // The key order within a page, which differs from the order of the kinds: the trophy, kind 12,
    // comes first and kind 6 only tenth. Item i is on page i / 13 at place i % 13.
    const int kinds[] = {12, 0, 1, 2, 3, 4, 5, 7, 8, 6, 10, 9, 11};
    for (int i = 0; i < 39; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(medals[i]->kind, kinds[i % 13]);
        EXPECT_EQ(medals[i]->count, 0);
        EXPECT_EQ(screen->getNavigationItem(i), medals[i]);
        EXPECT_EQ(medals[i]->getChildCount(), 1u);
        auto* copy = static_cast<Renderable*>(static_cast<OqaBase*>(medals[i]->firstChild));
        // A count of 0 still makes one copy, drawn in half opaque black as a silhouette.
        EXPECT_EQ(copy->color, 0x80000000u);
        EXPECT_EQ(medals[i]->basePosition[0], -800.0f + 800.0f * static_cast<float>(i / 13));
    }
    // The trophies and a medal where they stand: y scaled by 0.8.
    EXPECT_EQ(medals[0]->position, Vector(-800.0f, 96.0f, 0.0f));
    // The pages are 800 apart, with the Veteran page in the middle at x = 0. The height of 96 is
    // 0.8 x 120.
    EXPECT_EQ(medals[13]->position, Vector(0.0f, 96.0f, 0.0f));
    EXPECT_EQ(medals[14]->position, Vector(-320.0f, -80.0f, 0.0f));
    EXPECT_EQ(medals[26 + 11]->kind, 9);
    EXPECT_EQ(medals[26 + 11]->position, Vector(800.0f + 130.0f, -40.0f, 0.0f));
    EXPECT_EQ(medals[0]->pSkin, rig.resources.find(L"medals:12", true));
    // The trophy has a picture for each difficulty: kind 12 plus page 2 gives picture 14.
    EXPECT_EQ(medals[26]->pSkin, rig.resources.find(L"medals:14", true));

    // Back, then the difficulties, after the 39 medals.
    EXPECT_EQ(screen->getNavigationItem(39), screen->backButton);
    EXPECT_EQ(screen->backButton->position, Vector(-305.0f, -200.0f, 0.0f));
    EXPECT_EQ(screen->backButton->caption, L"\t  Back");
    const MenuButton* buttons[] = {screen->rookieButton, screen->veteranButton, screen->superstarButton};
    const wchar_t* captions[] = {L"Rookie", L"Veteran", L"Superstar Hero"};
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(screen->getNavigationItem(40 + d), buttons[d]);
        EXPECT_EQ(buttons[d]->caption, captions[d]);
        EXPECT_EQ(buttons[d]->position, Vector(-264.0f + 264.0f * d, -100.0f, 0.0f));
    }
}

TEST(CareerMedals, CountsOfTheVeteranPage) {
    SetupScreenRig rig;
    rig.profile().counters[19].set(4);
    auto* screen = rig.show(new ContextCareerMedals());
    const std::vector<MedalsItem*> medals = medalsOf(screen);
    // Kind 5 is the seventh item of the second page.
    MedalsItem* hardBoiled = medals[13 + 6];
    EXPECT_EQ(hardBoiled->kind, 5);
    EXPECT_EQ(hardBoiled->count, 4);
    EXPECT_EQ(hardBoiled->title, L"Hard-Boiled Certificate of Merit");
    // The stack stops at three copies, so a count of 4 looks like any higher one.
    EXPECT_EQ(hardBoiled->getChildCount(), 3u);
    for (int i = 0; i < 39; ++i)
        if (i != 19) {
            // One counter must feed exactly one item, so the other 38 have to stay at 0.
            EXPECT_EQ(medals[i]->count, 0) << i;
        }
}

TEST(CareerMedals, BackClosesTheOverviewAndFliesOutOfAPage) {
    SetupScreenRig rig;
    auto* screen = rig.show(new ContextCareerMedals());
    // The overview: all three pages from far away after the 1 s flight.
    runFor(rig, 1.1);
    // The overview's eye is three times as far away as a page's, at -1200 against -400. Pages 800
    // units apart therefore appear about 267 apart and all three fit on the screen.
    EXPECT_FLOAT_EQ(panelCamera(screen)->eye.z, -1200.0f);
    EXPECT_FALSE(screen->rookieButton->bHidden);

    rig.tap(screen, screen->veteranButton);
    EXPECT_EQ(screen->state, ContextCareerMedals::STATE_PAGE);
    // The state changes with the click, but the buttons are hidden only as the following frame
    // runs.
    rig.frame();
    EXPECT_TRUE(screen->veteranButton->bHidden);
    runFor(rig, 1.1);
    EXPECT_FLOAT_EQ(panelCamera(screen)->eye.z, -400.0f);
    EXPECT_FLOAT_EQ(panelCamera(screen)->eye.x, 0.0f);

    // Back flies out; the overview after 1.0 s.
    rig.tap(screen, screen->backButton);
    EXPECT_FALSE(screen->bCloseRequested);
    // The state remains that of the page for the whole flight out and changes when the second is
    // over. The two runs, 0.9 s and 0.14 s, stand on either side of that moment.
    runFor(rig, 0.9);
    EXPECT_EQ(screen->state, ContextCareerMedals::STATE_PAGE);
    runFor(rig, 0.14);
    EXPECT_EQ(screen->state, ContextCareerMedals::STATE_OVERVIEW);
    EXPECT_FLOAT_EQ(panelCamera(screen)->eye.z, -1200.0f);
    rig.frame();
    EXPECT_FALSE(screen->superstarButton->bHidden);
    // A second Back closes.
    ScreenWatch watch(screen);
    rig.tap(screen, screen->backButton);
    // This frame carries out the close and deletes the screen, so afterwards only the watch may be
    // asked.
    rig.frame();
    EXPECT_TRUE(watch.deleted());
}

TEST(CareerMedals, QuickClicksEndAtTheLastTarget) {
    SetupScreenRig rig;
    auto* screen = rig.show(new ContextCareerMedals());
    screen->rookieButton->bClicked = true;
    rig.frame();
    // This click comes one frame into the flight to the Rookie page at -800. It is set directly,
    // as the difficulty buttons are hidden on a page, and it must replace the running flight, so
    // the camera ends at 800.
    screen->superstarButton->bClicked = true;
    rig.frame();
    EXPECT_EQ(screen->state, ContextCareerMedals::STATE_PAGE);
    runFor(rig, 1.2);
    EXPECT_FLOAT_EQ(panelCamera(screen)->eye.x, 800.0f);
    EXPECT_FLOAT_EQ(panelCamera(screen)->eye.z, -400.0f);
}

TEST(CareerMedals, NamesOnlyOnAPage) {
    SetupScreenRig rig;
    auto* screen = rig.show(new ContextCareerMedals());
    runFor(rig, 1.1);
    MedalsItem* trophy = medalsOf(screen)[13];
    // Overview: pointing at the Veteran trophy grows nothing.
    const Vector seen = screen->medalPanel->pCamera->worldToScreen(trophy->position.x, trophy->position.y, 0.0f);
    // The trophy is placed by the panel's camera but the pointer by the screen's, so the point
    // goes from the panel's world to the screen and from there into the screen's world. Using the
    // trophy's own position would miss it in the overview, where it appears at a third of its
    // distance from the centre.
    auto pointAtTrophy = [&]() {
        const Vector at = screen->pCamera->screenToWorld(seen.x, seen.y, 0.0f);
        rig.pointAt(screen, at.x, at.y);
    };
    pointAtTrophy();
    runFor(rig, 0.3);
    // Exactly 0, because hover stands still while the panel's camera is farther out than -400.
    EXPECT_EQ(trophy->hover, 0.0);

    screen->veteranButton->bClicked = true;
    rig.frame();
    runFor(rig, 1.1);
    // On the page the trophy stands where it is drawn.
    const Vector close = screen->medalPanel->pCamera->worldToScreen(trophy->position.x, trophy->position.y, 0.0f);
    // The point is worked out again, since the camera has flown and the one kept in seen holds
    // only for the overview.
    const Vector at = screen->pCamera->screenToWorld(close.x, close.y, 0.0f);
    rig.pointAt(screen, at.x, at.y);
    // Hover grows by 4 per second, so ten frames bring it to about 0.8. The four frames after
    // would make it 1.12, and it is held at 1.
    runFor(rig, 0.2);
    EXPECT_GT(trophy->hover, 0.0);
    EXPECT_LT(trophy->hover, 1.0);
    runFor(rig, 0.08);
    EXPECT_EQ(trophy->hover, 1.0);
}
