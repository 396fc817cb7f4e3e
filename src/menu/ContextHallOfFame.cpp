/*
 * Draws the high score table straight from the configuration, without a copy of its own. Each tick
 * updates the pulse colour, and renderContents then builds every row from the text, colour and
 * position helpers. Since nothing is cached, a reset made in the options screen shows in the next
 * frame drawn. The helpers index the table by rank unchecked, so callers must keep to 0 up to
 * NUM_HIGHSCORES - 1.
 */
#include "menu/ContextHallOfFame.h"

#include <cmath>

#include "app/GameConfiguration.h"
#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/FontQuad.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "menu/ContextHallOfFameOptions.h"
#include "menu/ContextManager.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "platform/Color.h"
#include "platform/Utf8Field.h"
#include "platform/WideText.h"

ContextHallOfFame::ContextHallOfFame() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    pTitle = addTitle(language.getText(TEXT_HIGHSCORES));
    // Built before OK, listed after it.
    pMoreOptionsButton = new MenuButton(language.getText(TEXT_HIGHSCOREOPTIONSDOTS), L"",
                                        static_cast<float>(menuScreenWidth() / 2 - 143),
                                        static_cast<float>(-topLine), 0.0f);
    pOkButton = addBackButton(language.getText(TEXT_OK));
    addItem(pMoreOptionsButton, false);
}

// The sine is moved from -1..1 to a blend factor of 0..1. At 16 radians a second one pulse takes 2
// * pi / 16, about 0.39 seconds; at time 0 the factor is 0.5, halfway between the two colours.
uint32_t ContextHallOfFame::pulseColour(double seconds) {
    uint32_t colour = 0;
    lerpColor(&colour, PULSE_FROM, PULSE_TO, static_cast<float>(0.5 + 0.5 * std::sin(16.0 * seconds)));
    return colour;
}

void ContextHallOfFame::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    // Uses the screen's own clock, the member, and not the parameter time_.
    highlightColour = pulseColour(time);
    if (pMoreOptionsButton->takeClicked()) GLOBAL->pContextManager->push(new ContextHallOfFameOptions());
}

// A highlighted rank of -1, as set by a table reset, matches no row and leaves all of them white.
uint32_t ContextHallOfFame::rowColour(int rank) const {
    return rank == GLOBAL->highlightedHighScore ? highlightColour : 0xFFFFFFFFu;
}

std::wstring ContextHallOfFame::nameText(int rank) {
    // Outside bytes: read within the field, controls never reach the font.
    const HIGHSCOREENTRY& entry = GLOBAL->config.highScores[rank];
    const std::wstring name = removeControlCharacters(utf8CStringToWide(entry.name, sizeof entry.name));
    // Tested after the control characters are gone, so a name made of nothing else also shows as
    // dots.
    return name.empty() ? L"..." : name;
}

std::wstring ContextHallOfFame::waveText(int rank) {
    const int32_t wave = GLOBAL->config.highScores[rank].waves;
    // Only the exact value 121 reads as won; any other wave is printed as a number.
    return wave == WAVE_WON ? OQA->pLanguage->getText(TEXT_HIGHSCOREWON) : formatString(L"%d", wave);
}

std::wstring ContextHallOfFame::scoreText(int rank) {
    return Global::formatThousands(GLOBAL->config.highScores[rank].score);
}

std::unique_ptr<TextLabel> ContextHallOfFame::makeNameLabel(int rank) const {
    const MenuLayoutDirection& direction = layoutDirection;
    auto label = std::make_unique<TextLabel>(nameText(rank), GLOBAL->fontMedium, rowColour(rank),
                                             NAME_X * direction.layoutSignF, rowY(rank), 0.0f);
    label->flags = direction.alignLeading;
    label->bShadow = 0;
    // Comes after the text and font are set, as the fit to 300 units depends on both.
    label->fitToWidth(NAME_WIDTH, false);
    return label;
}

// Rank 0 lies at y = 150 and rank 9 at 150 - 270 = -120. A layout sign of -1 turns x = 100 into
// -100.
Vector ContextHallOfFame::wavePosition(int rank) {
    return Vector(WAVE_RIGHT_X * layoutDirection.layoutSignF, rowY(rank), 0.0f);
}

Vector ContextHallOfFame::scorePosition(int rank) {
    return Vector(SCORE_RIGHT_X * layoutDirection.layoutSignF, rowY(rank), 0.0f);
}

void ContextHallOfFame::renderContents() {
    ContextMenu::renderContents();
    FontQuad* font = GLOBAL->fontMedium;
    for (int rank = 0; rank < GameConfiguration::NUM_HIGHSCORES; rank++) {
        // The label lives for this one call; a fresh one each frame picks up changes of name,
        // colour and reading direction.
        makeNameLabel(rank)->render();
        const uint32_t colour = rowColour(rank);
        font->drawText(colour, FontQuad::ALIGN_RIGHT, waveText(rank), wavePosition(rank));
        font->drawText(colour, FontQuad::ALIGN_RIGHT, scoreText(rank), scorePosition(rank));
    }
}
