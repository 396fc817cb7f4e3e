/*
 * Shows the current profile's career as two columns of text that meet at the centre of the screen.
 * The constructor copies the totals, turns each into a string through the static formatters and
 * hands label and value to addLine, which creates the two text objects. Nothing is refreshed
 * afterwards, so changed totals show up when the screen is built again.
 */
#include "game/screens/ContextCareerStatistics.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/Stats.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "menu/MenuBackButton.h"
#include "platform/WideText.h"

namespace {

constexpr uint32_t STATS_LABEL_COLOUR = 0xfff0a800u;
constexpr float STATS_COLUMN_GAP = 5.0f;

}  // namespace

ContextCareerStatistics::ContextCareerStatistics() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    pTitle = addTitle(language.getText(TEXT_CAREERSTATISTICS));
    pBackButton = addBackButton(language.getText(TEXT_BACK));

    const ProfileData* profile = Global::currentProfile();
    // A default Stats stands in when there is no profile, so the lines below need no null checks.
    const Stats stats = profile ? profile->career : Stats();
    auto count = [](const Counter& c) { return Global::formatThousands(c.get()); };
    struct Line {
        int32_t label;
        std::wstring value;
    };
    // For the percentage lines the achieved count comes first and the possible count second.
    const Line lines[] = {
        {TEXT_STATSCORE, formatCareerScore(stats.score.get(), stats.scoreBillions.get())},
        {TEXT_STATPLAYTIME, formatFlightTime(stats.playTime)},
        {TEXT_STATMISSIONSFLOWN, count(stats.missionsFlown)},
        {TEXT_STATMISSIONSCOMPLETED, count(stats.missionsCompleted)},
        {TEXT_STATMISSILESFIRED, count(stats.missilesUsed)},
        {TEXT_STATLIVESLOST, count(stats.livesLost)},
        {TEXT_STATKEYSCOLLECTED, count(stats.keysCollected)},
        {TEXT_STATSHOTACCURACY, formatPercentage(stats.shotsImpacted.get(), stats.shotsFired.get())},
        {TEXT_STATPOWERUPSCOLLECTED, formatPercentage(stats.powerupsCollected.get(), stats.powerupsSpawned.get())},
        {TEXT_STATFOODCOLLECTED, formatPercentage(stats.foodCollected.get(), stats.foodSpawned.get())},
        {TEXT_STATCOINSCOLLECTED, formatPercentage(stats.coinsCollected.get(), stats.coinsSpawned.get())},
        {TEXT_STATKILLRATIO, formatPercentage(stats.enemiesKilled.get(), stats.enemiesSpawned.get())},
    };
    // Twelve lines, 30 units apart, run from y = 150 down to -180.
    float y = 150.0f;
    for (const Line& line : lines) {
        addLine(language.getText(line.label), line.value, 0.0f, y, 0.0f);
        y -= 30.0f;
    }
}

void ContextCareerStatistics::addLine(const std::wstring& label, const std::wstring& value, float x, float y, float z) {
    // The sign swaps the two sides for the other reading direction: with x = 0 and +1 the label is
    // anchored at -5 and the value at +5, with -1 it is the reverse.
    const float dir = layoutDirection.layoutSignF;
    auto* labelText = new TextLabel(label, GLOBAL->fontMedium, STATS_LABEL_COLOUR, x - STATS_COLUMN_GAP * dir, y, z);
    labelText->bShadow = 0;
    labelText->flags = layoutDirection.alignTrailingMid;
    appendChild(labelText);

    auto* valueText = new TextLabel(value, GLOBAL->fontMedium, 0xffffffffu, x + STATS_COLUMN_GAP * dir, y, z);
    valueText->flags = layoutDirection.alignLeadingMid;
    appendChild(valueText);
}

std::wstring ContextCareerStatistics::formatCareerScore(int32_t low, int32_t billions) {
    // Without billions the low part is printed without leading zeros.
    if (billions == 0) return Global::formatThousands(low);
    // In 64 bits: a damaged record's low part may be near the 32-bit limit.
    const std::wstring padded = Global::formatThousands64(static_cast<int64_t>(low) + Stats::BILLION);
    // Adding a billion forces ten digits, and dropping the leading 1 leaves nine padded ones with
    // their separators. With commas, low 5 and billions 2 give "1,000,000,005", then
    // ",000,000,005", and finally "2,000,000,005".
    return Global::formatThousands(billions) + padded.substr(1);
}

std::wstring ContextCareerStatistics::formatFlightTime(double seconds) {
    // Whole seconds without an undefined conversion.
    constexpr double LIMIT = 2147483647.0;
    int64_t whole = 0;
    // NaN, infinite and negative times leave whole at 0, and the cap keeps the later casts to int
    // in range.
    if (std::isfinite(seconds) && seconds > 0.0) whole = static_cast<int64_t>(std::min(seconds, LIMIT));
    const int64_t hours = whole / 3600;
    const int64_t minutes = whole / 60 - hours * 60;
    // 3725 seconds give 1 hour, 62 - 60 = 2 minutes and 5 seconds, "01:02:05". Two digits are a
    // minimum width, so 100 hours or more print in full.
    return formatString(L"%02d:%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes),
                        static_cast<int>(whole % 60));
}

std::wstring ContextCareerStatistics::formatPercentage(int32_t part, int32_t whole) {
    float ratio = 0.0f;
    // The guard avoids dividing by zero for a profile that has no such events yet; 1 of 3 prints
    // "33.33%".
    if (whole >= 1) ratio = static_cast<float>(part) / static_cast<float>(whole) * 100.0f;
    return formatString(L"%.2lf%%", static_cast<double>(ratio));
}
