/*
 * Lets the player edit the profile's paint record in place. A static table, indexed by option,
 * gives each button its caption, its cell, its gating unlockable and its kind of swatches. A click
 * on an option button empties the grid and refills it with swatches that are handed the address of
 * that option's field, so a choice needs no copying back. The preview reads the profile's paint
 * again on each tick and so follows the record. Without a current profile the menu still ticks,
 * but options, defaults and preview stand still.
 */
#include "game/screens/ContextSpaceshipCustomization.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/SpaceshipCustomizationData.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "game/player/SpaceshipModel.h"
#include "game/screens/ColorSwatch.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "platform/Color.h"
#include "platform/WideText.h"

namespace {

// What an option offers.
enum SwatchSet { TONES_AND_GREYS, HUES_AND_GREYS, HUES, HUES_BLACK_WHITE, PATTERNS, STEPS };

// The table has no option column: a row belongs to the option whose enum value is its index, so
// the rows and the Option enum must be reordered together.
struct OptionRow {
    int32_t captionId;
    // Column 0 or 1 and row 0 to 5 of the buttons.
    int column;
    // Counts downwards; row 0 is the top one.
    int row;
    // The enabled entry that gates it, or -1.
    int32_t gate;
    // Also settles what the field holds: a colour for the tone and hue sets, a pattern number for
    // PATTERNS, a step number for STEPS.
    SwatchSet set;
    // Pattern names from value 1 on; null past the last.
    const wchar_t* patterns[4];
};

// Indexed by ContextSpaceshipCustomization::Option, the record's order.
const OptionRow OPTION_ROWS[ContextSpaceshipCustomization::NUM_OPTIONS] = {
    {TEXT_CUSTOMIZATIONBODYCOLOR, 0, 0, -1, TONES_AND_GREYS, {}},
    {TEXT_CUSTOMIZATIONCOCKPITCOLOR, 1, 0, -1, HUES_AND_GREYS, {}},
    {TEXT_CUSTOMIZATIONFUSELAGEPAINTJOB,
     1,
     2,
     5,
     PATTERNS,
     {L"spaceshipClassicPaintjobFuselageA", L"spaceshipClassicPaintjobFuselageB", L"spaceshipClassicPaintjobFuselageC",
      L"spaceshipClassicPaintjobFuselageD"}},
    {TEXT_CUSTOMIZATIONFUSELAGECOLOR, 0, 2, 5, TONES_AND_GREYS, {}},
    {TEXT_CUSTOMIZATIONPODSPAINTJOB,
     1,
     3,
     6,
     PATTERNS,
     {L"spaceshipClassicPaintjobPodsA", L"spaceshipClassicPaintjobPodsB", L"spaceshipClassicPaintjobPodsC", nullptr}},
    {TEXT_CUSTOMIZATIONPODSCOLOR, 0, 3, 6, TONES_AND_GREYS, {}},
    {TEXT_CUSTOMIZATIONWINGPAINTJOB,
     1,
     4,
     7,
     PATTERNS,
     {L"spaceshipClassicPaintjobWingA", L"spaceshipClassicPaintjobWingB", L"spaceshipClassicPaintjobWingC",
      L"spaceshipClassicPaintjobWingD"}},
    {TEXT_CUSTOMIZATIONWINGCOLOR, 0, 4, 7, TONES_AND_GREYS, {}},
    {TEXT_CUSTOMIZATIONEXHAUSTCOLOR1, 0, 1, -1, HUES, {}},
    {TEXT_CUSTOMIZATIONEXHAUSTCOLOR2, 1, 1, -1, HUES_BLACK_WHITE, {}},
    {TEXT_CUSTOMIZATIONSPECULAR, 1, 5, 9, STEPS, {}},
    {TEXT_CUSTOMIZATIONPAINTOPACITY, 0, 5, 8, STEPS, {}},
};

// The order the buttons join the navigation list.
constexpr int BUTTON_ORDER[ContextSpaceshipCustomization::NUM_OPTIONS] = {
    ContextSpaceshipCustomization::OPTION_BODY_COLOR,     ContextSpaceshipCustomization::OPTION_COCKPIT_COLOR,
    ContextSpaceshipCustomization::OPTION_EXHAUST_COLOR1, ContextSpaceshipCustomization::OPTION_EXHAUST_COLOR2,
    ContextSpaceshipCustomization::OPTION_FUSELAGE_COLOR, ContextSpaceshipCustomization::OPTION_FUSELAGE_PAINTJOB,
    ContextSpaceshipCustomization::OPTION_PODS_COLOR,     ContextSpaceshipCustomization::OPTION_PODS_PAINTJOB,
    ContextSpaceshipCustomization::OPTION_WING_COLOR,     ContextSpaceshipCustomization::OPTION_WING_PAINTJOB,
    ContextSpaceshipCustomization::OPTION_PAINT_OPACITY,  ContextSpaceshipCustomization::OPTION_SPECULAR,
};

// The order the buttons are asked for a click.
constexpr int CLICK_ORDER[ContextSpaceshipCustomization::NUM_OPTIONS] = {
    ContextSpaceshipCustomization::OPTION_BODY_COLOR,        ContextSpaceshipCustomization::OPTION_COCKPIT_COLOR,
    ContextSpaceshipCustomization::OPTION_FUSELAGE_PAINTJOB, ContextSpaceshipCustomization::OPTION_FUSELAGE_COLOR,
    ContextSpaceshipCustomization::OPTION_PODS_PAINTJOB,     ContextSpaceshipCustomization::OPTION_PODS_COLOR,
    ContextSpaceshipCustomization::OPTION_WING_PAINTJOB,     ContextSpaceshipCustomization::OPTION_WING_COLOR,
    ContextSpaceshipCustomization::OPTION_SPECULAR,          ContextSpaceshipCustomization::OPTION_PAINT_OPACITY,
    ContextSpaceshipCustomization::OPTION_EXHAUST_COLOR1,    ContextSpaceshipCustomization::OPTION_EXHAUST_COLOR2,
};

// The twelve hues of the tones, as red, green and blue fractions.
constexpr float TONE_HUES[12][3] = {{1, 0, 0}, {1, 0, 0.5f}, {1, 0, 1}, {0.5f, 0, 1}, {0, 0, 1}, {0, 0.5f, 1},
                                    {0, 1, 1}, {0, 1, 0.5f}, {0, 1, 0}, {0.5f, 1, 0}, {1, 1, 0}, {1, 0.5f, 0}};
// The colour circle in quarter steps.
constexpr float CIRCLE_HUES[24][3] = {
    {1, 0, 0}, {1, 0, 0.25f}, {1, 0, 0.5f}, {1, 0, 0.75f}, {1, 0, 1}, {0.75f, 0, 1}, {0.5f, 0, 1}, {0.25f, 0, 1},
    {0, 0, 1}, {0, 0.25f, 1}, {0, 0.5f, 1}, {0, 0.75f, 1}, {0, 1, 1}, {0, 1, 0.75f}, {0, 1, 0.5f}, {0, 1, 0.25f},
    {0, 1, 0}, {0.25f, 1, 0}, {0.5f, 1, 0}, {0.75f, 1, 0}, {1, 1, 0}, {1, 0.75f, 0}, {1, 0.5f, 0}, {1, 0.25f, 0}};

// 0xffRRGGBB of fractions, each limited to 0..1 and truncated.
int32_t argbOf(float red, float green, float blue) {
    // The limit comes before the cast because converting a negative float to an unsigned type is
    // undefined. A half gives 127.5, cut to 127 (0x7f).
    auto channel = [](float f) { return static_cast<uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f); };
    return static_cast<int32_t>(0xff000000u | channel(red) << 16 | channel(green) << 8 | channel(blue));
}

// Gives the address of the option's field inside the record, which the swatches are built with;
// the record must therefore outlive them. The last case is the default, so a value outside the
// enum would land on the opacity.
int32_t* fieldOf(SpaceshipCustomizationData& record, int option) {
    using S = ContextSpaceshipCustomization;
    // Colours are stored as the same 32 bits.
    switch (option) {
        case S::OPTION_BODY_COLOR: return reinterpret_cast<int32_t*>(&record.bodyColor);
        case S::OPTION_COCKPIT_COLOR: return reinterpret_cast<int32_t*>(&record.cockpitColor);
        case S::OPTION_FUSELAGE_PAINTJOB: return &record.fuselagePaintjob;
        case S::OPTION_FUSELAGE_COLOR: return reinterpret_cast<int32_t*>(&record.fuselageColor);
        case S::OPTION_PODS_PAINTJOB: return &record.podsPaintjob;
        case S::OPTION_PODS_COLOR: return reinterpret_cast<int32_t*>(&record.podsColor);
        case S::OPTION_WING_PAINTJOB: return &record.wingPaintjob;
        case S::OPTION_WING_COLOR: return reinterpret_cast<int32_t*>(&record.wingColor);
        case S::OPTION_EXHAUST_COLOR1: return reinterpret_cast<int32_t*>(&record.exhaustColor1);
        case S::OPTION_EXHAUST_COLOR2: return reinterpret_cast<int32_t*>(&record.exhaustColor2);
        case S::OPTION_SPECULAR: return reinterpret_cast<int32_t*>(&record.specular);
        default: return reinterpret_cast<int32_t*>(&record.paintOpacity);
    }
}

Texture* findPicture(const wchar_t* name) { return static_cast<Texture*>(OQA->pResourceManager->find(name, true)); }

}  // namespace

// An option out of range gives the same -1 as one without a gate, so the result can't be used to
// test whether an option exists.
int32_t ContextSpaceshipCustomization::gateOf(int option) {
    return option >= 0 && option < NUM_OPTIONS ? OPTION_ROWS[option].gate : -1;
}

// Expects an index from 0 to 35; the table is read without a check. Each run of six shares a
// shade, which fills one grid row.
int32_t ContextSpaceshipCustomization::toneColour(int index) {
    // Two groups of six hues, each dark, full, then light.
    const int group = index / 18;
    // The remainder is taken first, then divided. Index 20 gives group 1, shade 0 and hue 6 + 2 =
    // 8, green, so the result is dark green, 0xff007f00.
    const int shade = index % 18 / 6;
    const float* hue = TONE_HUES[group * 6 + index % 6];
    float c[3];
    for (int k = 0; k < 3; ++k) {
        // Dark is halfway to black and light is halfway to white: pure red becomes 0xff7f0000 or
        // 0xffff7f7f.
        c[k] = shade == 0 ? hue[k] * 0.5f : shade == 1 ? hue[k] : hue[k] * 0.5f + 0.5f;
    }
    return argbOf(c[0], c[1], c[2]);
}

// Expects 0 to 23, unchecked. Index 1 is red with a quarter of blue, 0xffff003f; index 12 is cyan,
// 0xff00ffff.
int32_t ContextSpaceshipCustomization::hueColour(int index) {
    const float* hue = CIRCLE_HUES[index];
    return argbOf(hue[0], hue[1], hue[2]);
}

int32_t ContextSpaceshipCustomization::greyColour(int index) {
    uint32_t grey = 0;
    // Dividing by 5 rather than 6 makes index 5 reach a fraction of 1, the light end; index 0 is
    // the dark end.
    lerpColor(&grey, 0xff202020u, 0xffc0c0c0u, static_cast<float>(index) / 5.0f);
    return static_cast<int32_t>(grey);
}

ContextSpaceshipCustomization::ContextSpaceshipCustomization() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    const float top = static_cast<float>(topLine);

    pTitle = addTitle(language.getText(TEXT_CUSTOMIZATIONTITLE));

    defaultButton = new MenuButton(language.getText(TEXT_CUSTOMIZATIONDEFAULT), L"", 0.0f, -top, 0.0f);
    defaultButton->setWidth(BUTTON_WIDTH);
    defaultButton->confirmMessage = language.getText(TEXT_CONFIRM);
    addItem(defaultButton, false);

    pBackButton = addBackButton(language.getText(TEXT_BACK));

    // The preview, nose up.
    preview = new SpaceshipModel();
    preview->setHullType(SpaceshipModel::HULL_CLASSIC);
    preview->setExhaust(1.0f);
    preview->rotation = Vector(0.0f, 0.0f, PI / 2);
    preview->position = Vector(0.0f, 0.0f, 0.0f);
    preview->updateVisuals();
    appendChild(preview);

    // The option buttons; a gated one carries the lock while it is off.
    const ProfileData* profile = Global::currentProfile();
    const int x1 = 80 - sideLine;
    // Starting 2.5 steps up centres the six rows on y = 0: they run from +2.5 to -2.5 steps.
    const int firstRow = static_cast<int>(2.5 * rowStep);
    for (int option : BUTTON_ORDER) {
        const OptionRow& row = OPTION_ROWS[option];
        // Without a profile the gated options count as locked. The caption is made once here, so
        // an unlockable switched later doesn't change it while this screen lives.
        const bool bLocked = row.gate >= 0 && (!profile || profile->unlockableOn[row.gate] == 0);
        const std::wstring prefix = bLocked ? std::wstring(L"\x0e ") : std::wstring();
        const std::wstring caption = formatString(L"%s%s", prefix.c_str(), language.getText(row.captionId).c_str());
        auto* button = new MenuButton(caption, L"", static_cast<float>(x1 + row.column * BUTTON_WIDTH),
                                      static_cast<float>(firstRow - row.row * rowStep), 0.0f);
        button->setWidth(BUTTON_WIDTH);
        addItem(button, false);
        // Stored by option value, not by place in BUTTON_ORDER, so the click loop can go through
        // the same array in its own order.
        optionButtons[option] = button;
    }

    // Appended after the preview and the buttons, which puts the swatches last in the child list.
    // The grid stays empty until an option is clicked.
    choiceGrid = new OqaBase();
    appendChild(choiceGrid);
    choiceGrid->destroyChildren();
    resetGrid();
}

// Starts at the top left cell. The first column lies five steps and 24 units left of sideLine, so
// the sixth column ends up 24 units short of it.
void ContextSpaceshipCustomization::resetGrid() {
    gridX = sideLine - 5 * GRID_STEP - 24;
    gridY = static_cast<int>(2.5 * rowStep);
}

// Puts the swatch at the cursor, then moves the cursor on. The grid takes it as a child, while the
// navigation list needs its own entry. With sideLine at 300 the columns are 26, 76 and so on to
// 276; the next, 326, is past the side, so the cursor returns to 26 one step lower. A row thus
// holds six.
void ContextSpaceshipCustomization::placeSwatch(ColorSwatch* swatch) {
    swatch->setPosition(static_cast<float>(gridX), static_cast<float>(gridY), 0.0f);
    choiceGrid->appendChild(swatch);
    addNavigationItem(swatch);
    gridX += GRID_STEP;
    if (gridX > sideLine) {
        gridX = sideLine - 5 * GRID_STEP - 24;
        gridY -= GRID_STEP;
    }
}

// Expects a valid option, as the table is read unchecked. With no profile it returns before
// touching the grid, since there would be no record for new swatches to write to.
void ContextSpaceshipCustomization::showOption(int option) {
    ProfileData* profile = Global::currentProfile();
    if (!profile) return;
    // The old swatches go, and their entries in the navigation list with them.
    choiceGrid->destroyChildren();
    pruneNavigationList();
    resetGrid();

    const OptionRow& row = OPTION_ROWS[option];
    // Looked up at each showing, not taken from the caption's lock. A locked option still lays out
    // its full grid; its swatches are just told that they are locked.
    const bool bUnlocked = row.gate < 0 || profile->unlockableOn[row.gate] != 0;
    int32_t* target = fieldOf(profile->paintJob, option);
    auto colour = [&](int32_t argb) { placeSwatch(new ColorChoiceItem(bUnlocked, target, argb)); };
    switch (row.set) {
        case TONES_AND_GREYS:
            // 36 tones fill six whole rows, so the greys get a seventh to themselves.
            for (int i = 0; i < 36; ++i) colour(toneColour(i));
            for (int i = 0; i < 6; ++i) colour(greyColour(i));
            break;
        case HUES_AND_GREYS:
            // 24 hues fill four rows and the greys make the fifth.
            for (int i = 0; i < 24; ++i) colour(hueColour(i));
            for (int i = 0; i < 6; ++i) colour(greyColour(i));
            break;
        case HUES:
        case HUES_BLACK_WHITE:
            for (int i = 0; i < 24; ++i) colour(hueColour(i));
            // Black and white begin a fifth row after the 24 hues.
            if (row.set == HUES_BLACK_WHITE) {
                colour(static_cast<int32_t>(0xff000000u));
                colour(static_cast<int32_t>(0xffffffffu));
            }
            break;
        case PATTERNS: {
            Texture* plain = findPicture(L"spaceshipClassicPlain");
            // Value 0 is the bare ship: the plain picture with no pattern to go with it.
            placeSwatch(new PictureChoiceItem(bUnlocked, target, 0, plain, nullptr));
            // Value v shows patterns[v - 1]. The bound is tested before the name, so a row with
            // four names never reads past the array; the pods have three and stop at the null,
            // offering 0 to 3.
            for (int v = 1; v <= 4 && row.patterns[v - 1]; ++v)
                placeSwatch(new PictureChoiceItem(bUnlocked, target, v, plain, findPicture(row.patterns[v - 1])));
            break;
        }
        case STEPS:
            // The field gets the step number, 0 to 4. The grey merely pictures it, from black at 0
            // through a half at 2 to white at 4.
            for (int i = 0; i < 5; ++i) {
                uint32_t grey = 0;
                lerpColor(&grey, 0xff000000u, 0xffffffffu, 0.25f * static_cast<float>(i));
                placeSwatch(new ValueChoiceItem(bUnlocked, target, i, grey));
            }
            break;
    }
}

void ContextSpaceshipCustomization::tickContents(double time_, double delta_) {
    ProfileData* profile = Global::currentProfile();
    if (profile) {
        // Comes before the preview is painted below, so the defaults show in the same tick. The
        // record is changed in place, which keeps the addresses held by the present swatches good.
        if (defaultButton->takeClicked()) profile->paintJob.setDefaults();

        // A chosen option replaces the grid.
        for (int option : CLICK_ORDER)
            if (optionButtons[option]->takeClicked()) showOption(option);

        // Banking from -1 to +1 in 2 s and back in 2 s.
        const double t = std::fmod(0.25 * time_, 1.0);
        // Folds the 4 s saw-tooth into a triangle from 0 to 0.5 and back. At 1 s u is 0.25 and the
        // roll 0; at 2 s u is 0.5 and the roll +1; at 3 s it is 0 again.
        const double u = t < 0.5 ? t : 1.0 - t;
        preview->setRoll(SpaceshipModel::ROLL_CUSTOMIZATION, static_cast<float>(4.0 * u - 1.0));

        // The player's own paint, never a rare paint job.
        SpaceshipCustomizationData paint;
        SpaceshipCustomizationData::fromProfile(&paint);
        preview->applyCustomization(paint);
    }

    // Outside the profile test, so the menu's own items, Back among them, go on working without a
    // profile.
    ContextMenu::tickContents(time_, delta_);
}
