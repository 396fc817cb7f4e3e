#include "game/overlays/MissionCompleteOverlay.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "app/Global.h"
#include "app/PercentageBar.h"
#include "app/ProfileData.h"
#include "app/Unlockable.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "game/framework/PlayField.h"
#include "game/vocabulary/Tally.h"
#include "game/vocabulary/WeaponType.h"
#include "menu/MenuPanel.h"
#include "menu/Starfield.h"
#include "platform/WideText.h"

namespace {

constexpr int NUM_MEDAL_PICTURES = 13;
constexpr int NUM_SATELLITES = 4;
constexpr int NUM_BONUSES = 14;
// Input mode of a touch screen.
constexpr int INPUT_MODE_TOUCH = 2;
// The icon before a count, and the count.
const wchar_t* const COUNT_SUFFIX = L" \x0c%d";
// The weapons' names by weapon type: a new type fails to build until it has
// its name here (the texts after the last weapon's name are the satellites').
constexpr StringId WEAPON_NAMES[] = {
    TEXT_WEAPONNAME0,  TEXT_WEAPONNAME1,  TEXT_WEAPONNAME2,  TEXT_WEAPONNAME3, TEXT_WEAPONNAME4,
    TEXT_WEAPONNAME5,  TEXT_WEAPONNAME6,  TEXT_WEAPONNAME7,  TEXT_WEAPONNAME8, TEXT_WEAPONNAME9,
    TEXT_WEAPONNAME10, TEXT_WEAPONNAME11, TEXT_WEAPONNAME12,
};
static_assert(std::size(WEAPON_NAMES) == NUM_WEAPON_TYPES, "a name for each weapon type");
// Bonuses that take no line.
bool isListedBonus(int bonus) { return bonus != 11 && bonus != 13; }

std::wstring pageText(int32_t id) { return OQA->pLanguage ? OQA->pLanguage->getText(id) : std::wstring(); }

FontQuad* smallFont() { return GLOBAL ? GLOBAL->fontSmall : nullptr; }

// A plain label: small font, z 0, no shadow.
TextLabel* plainLabel(const std::wstring& text, uint32_t colour, float x, float y, int flags) {
    auto* label = new TextLabel(text, smallFont(), colour, x, y, 0.0f);
    label->flags = flags;
    label->bShadow = 0;
    return label;
}

// A panel title, turned to read upwards along the panel's left edge.
TextLabel* panelTitle(int32_t textId, float x, float y, float fitWidth) {
    TextLabel* title = plainLabel(pageText(textId), MissionCompleteOverlay::COLOUR_MISSING, x, y, 5);
    title->rotation.z = HALF_PI;
    if (fitWidth > 0.0f) title->fitToWidth(fitWidth, false);
    title->updateVisuals();
    return title;
}

uint32_t entryColour(int32_t current, int32_t previous) {
    if (current > previous) return MissionCompleteOverlay::COLOUR_NEW;
    return current > 0 ? MissionCompleteOverlay::COLOUR_OWNED : MissionCompleteOverlay::COLOUR_MISSING;
}

}  // namespace

MissionCompleteOverlay::MissionCompleteOverlay(bool bFinal_)
    : MissionCompleteOverlay(bFinal_, PlayField::getCurrent(), Global::currentProfile()) {}

MissionCompleteOverlay::MissionCompleteOverlay(bool bFinal_, PlayField* field, const ProfileData* profile)
    : bFinal(bFinal_) {
    // The overlay stack dismisses the page; no key of its own does.
    bKeyNavigation = false;
    bCloseOnEscape = false;
    build(field, profile);
}

float MissionCompleteOverlay::shownProgress(float waveProgress) {
    if (!std::isfinite(waveProgress)) return 0.0f;
    return waveProgress < 0.0f ? 0.0f : waveProgress > 1.0f ? 1.0f : waveProgress;
}

std::wstring MissionCompleteOverlay::growthText(int32_t current, int32_t previous) {
    const int64_t growth = static_cast<int64_t>(current) - static_cast<int64_t>(previous);
    return formatString(L"+%lld", static_cast<long long>(growth));
}

void MissionCompleteOverlay::build(PlayField* field, const ProfileData* profile) {
    // The starting weapon counts as had.
    static constexpr int32_t NO_TALLIES[NUM_TALLIES] = {};
    int32_t* tallies = field ? field->getTallies() : nullptr;
    if (tallies && tallies[TALLY_WEAPONS + STARTING_WEAPON] == 0) tallies[TALLY_WEAPONS + STARTING_WEAPON] = 1;
    const int32_t* current = tallies ? tallies : NO_TALLIES;
    const int32_t* previous = field ? field->getSavedTallies() : NO_TALLIES;
    const int32_t planet = field ? field->getPlanet() : 0;
    const int32_t rawDifficulty = field ? field->getDifficulty() : 0;
    const int32_t difficulty = rawDifficulty < 0 ? 0 : rawDifficulty > 2 ? 2 : rawDifficulty;
    const float progress = shownProgress(field ? field->getWaveProgress() : 0.0f);

    const int w = menuScreenWidth();
    const int h = menuScreenHeight();
    const float hh = static_cast<float>(h / 2);
    const float hw = static_cast<float>(w / 2);
    const float wp = 2.0f * hw - 20.0f;
    const float top = static_cast<float>(topLine);
    const float step = static_cast<float>(rowStep);
    ResourceManager& resources = *OQA->pResourceManager;

    // The background.
    appendChild(new Starfield(false));

    // The title.
    auto* title = new TextLabel(pageText(bFinal ? TEXT_MISSIONCOMPLETE : TEXT_MISSIONPROGRESS),
                                GLOBAL ? GLOBAL->fontLarge : nullptr, 0xffffffffu, 0.0f, top, 0.0f);
    title->flags |= 0x10;
    appendChild(title);

    // The progress bar and its percentage.
    auto* barTexture = dynamic_cast<Texture*>(resources.find(L"percentageBar", true));
    OQA_ASSERT(barTexture && barTexture->skins.size() >= 2);
    auto* bar = new PercentageBar(barTexture, 0, 1, false);
    bar->position = Vector(0.0f, top - step, 0.0f);
    bar->updateVisuals();
    bar->setFraction(progress);
    appendChild(bar);
    appendChild(plainLabel(formatString(L"%.2lf%%", static_cast<double>(progress) * 100.0), 0xffffffffu, 0.0f,
                           top - step, 0x14));

    // The four upper panels with their rows.
    auto addPanel = [&](float x, float y, float width, float height) {
        appendChild(new MenuPanel(std::wstring(), false, x, y, 0.0f, width, height));
    };
    auto addRow = [&](float x0, float y, const std::wstring& name, uint32_t colour, const std::wstring& mark) {
        appendChild(plainLabel(name, colour, x0 + 50.0f, y, 3));
        if (!mark.empty()) appendChild(plainLabel(mark, colour, x0 + 42.0f, y, 9));
    };
    // A counted entry: its name (and count), or question marks.
    auto addCountRow = [&](float x0, float y, int index, int32_t nameId, const std::wstring& unknown) {
        const int32_t cur = current[index];
        const int32_t prev = previous[index];
        std::wstring text = unknown;
        if (cur > 0) {
            text = pageText(nameId);
            if (cur > 1) text += formatString(COUNT_SUFFIX, cur);
        }
        addRow(x0, y, text, entryColour(cur, prev), cur > prev ? growthText(cur, prev) : std::wstring());
    };
    const std::wstring questionMarks = pageText(TEXT_MISSIONPROGRESSQUESTIONMARKS);

    // Artifacts.
    addPanel(0.0f, 309.0f - hh, 270.0f, 96.0f);
    appendChild(panelTitle(TEXT_MISSIONPROGRESSARTIFACTS, -127.0f, 309.0f - hh, 72.0f));
    for (int i = 0; i < NUM_ARTIFACTS; i++) {
        const float y = 345.0f - hh - ROW_STEP * static_cast<float>(i);
        const int32_t p = ARTIFACT_PLANETS[i];
        if (planet <= p) {
            addRow(-123.0f, y, questionMarks, COLOUR_MISSING, std::wstring());
        } else if (p == planet - 1) {
            addRow(-123.0f, y, pageText(TEXT_ARTIFACT0 + i), COLOUR_NEW, L"\x01");
        } else {
            addRow(-123.0f, y, pageText(TEXT_ARTIFACT0 + i), COLOUR_OWNED, std::wstring());
        }
    }

    // Satellites.
    addPanel(0.0f, 198.0f - hh, 270.0f, 96.0f);
    appendChild(panelTitle(TEXT_MISSIONPROGRESSSATELLITES, -127.0f, 198.0f - hh, 72.0f));
    for (int i = 0; i < NUM_SATELLITES; i++)
        addCountRow(-123.0f, 234.0f - hh - ROW_STEP * static_cast<float>(i), TALLY_SATELLITES + i,
                    TEXT_SATELLITENAME0 + i, questionMarks);

    // Weapons.
    addPanel(132.0f - hw, 279.0f - hh, 244.0f, 258.0f);
    appendChild(panelTitle(TEXT_MISSIONPROGRESSWEAPONS, 18.0f - hw, 279.0f - hh, 0.0f));
    for (int i = 0; i < NUM_WEAPON_TYPES; i++)
        addCountRow(22.0f - hw, 396.0f - hh - ROW_STEP * static_cast<float>(i), TALLY_WEAPONS + i, WEAPON_NAMES[i],
                    L"???");

    // Bonuses; the unlisted ones take no line.
    addPanel(hw - 132.0f, 279.0f - hh, 244.0f, 258.0f);
    appendChild(panelTitle(TEXT_MISSIONPROGRESSBONUSES, hw - 246.0f, 279.0f - hh, 0.0f));
    int line = 0;
    for (int i = 0; i < NUM_BONUSES; i++) {
        if (!isListedBonus(i)) continue;
        addCountRow(hw - 242.0f, 396.0f - hh - ROW_STEP * static_cast<float>(line++), TALLY_BONUSES + i,
                    TEXT_BONUSNAME0 + i, questionMarks);
    }

    // Medals, the last one the trophy of the difficulty.
    const float medalY = 105.0f - hh;
    addPanel(0.0f, medalY, wp, 70.0f);
    appendChild(panelTitle(TEXT_MISSIONPROGRESSMEDALS, 8.0f - wp / 2.0f, medalY, 46.0f));
    auto* medals = dynamic_cast<Texture*>(resources.find(L"medals", true));
    OQA_ASSERT(medals && medals->skins.size() >= static_cast<size_t>(NUM_MEDAL_PICTURES + 2));
    for (int k = 0; k < NUM_MEDAL_PICTURES; k++) {
        const float x = -(wp - 100.0f) / 2.0f + (static_cast<float>(k) / 12.0f) * (wp - 100.0f);
        auto* picture = new Renderable();
        picture->pSkin = medals->skins[static_cast<size_t>(k == 12 ? 12 + difficulty : k)];
        picture->position = Vector(x, medalY, 0.0f);
        picture->scale = Vector(0.25f, 0.25f, 0.25f);
        const int32_t cur = current[TALLY_MEDALS + k];
        const int32_t prev = previous[TALLY_MEDALS + k];
        if (cur == 0) picture->color = COLOUR_SILHOUETTE;
        picture->updateVisuals();
        appendChild(picture);
        if (cur > 1)
            appendChild(plainLabel(formatString(COUNT_SUFFIX + 1, cur), COLOUR_MISSING,
                                   x + 0.5f * 0.25f * picture->pSkin->size.width, medalY, 0x12));
        if (cur > prev) appendChild(plainLabel(growthText(cur, prev), COLOUR_NEW, x, medalY - 25.0f, 0x14));
    }

    // Unlockables: a key when owned, else a lock; a check mark when on.
    const float unlockY = 35.0f - hh;
    addPanel(0.0f, unlockY, wp, 50.0f);
    TextLabel* unlockTitle =
        plainLabel(pageText(TEXT_MISSIONPROGRESSUNLOCKABLES), COLOUR_MISSING, 8.0f - wp / 2.0f, unlockY, 0x12);
    unlockTitle->fitToWidth(84.0f, false);
    appendChild(unlockTitle);
    for (int i = 0; i < NUM_UNLOCKABLES; i++) {
        const float x = (100.0f - wp / 2.0f) + (static_cast<float>(i) / 30.0f) * (wp - 124.0f);
        const bool bOwned = profile && profile->unlockableObtained[i];
        TextLabel* mark = plainLabel(bOwned ? L"\x0f" : L"\x0e", bOwned ? COLOUR_OWNED : COLOUR_MISSING, x, unlockY,
                                     0x14);
        mark->font = GLOBAL ? GLOBAL->fontMedium : nullptr;
        appendChild(mark);
        if (profile && profile->unlockableOn[i]) appendChild(plainLabel(L"\x01", COLOUR_NEW, x, unlockY - 15.0f, 0x14));
    }

    // The footer fades in.
    const bool bTouch = OQA->pInput && OQA->pInput->inputMode == INPUT_MODE_TOUCH;
    auto* footer = new TextLabel(pageText(bTouch ? TEXT_TAPTOCONTINUE : TEXT_CLICKTOCONTINUE), smallFont(),
                                 0xffffffffu, 0.0f, -hh, 0.0f);
    footer->flags |= 0x24;
    footer->delay = FOOTER_DELAY;
    footer->fadeInTime = FOOTER_FADE_IN;
    appendChild(footer);
}
