/*
 * Builds the one-player set-up from items bound by pointer to their targets: the two mode buttons
 * to choice, the difficulty buttons and the chapter range straight to the current profile. Each
 * tick greys items out from choice and the unlocks before the base menu ticks them, then looks at
 * Next. A click on Next closes this screen, drops the saves if a new game is chosen, and pushes
 * the network launcher for a local game.
 */
#include "game/screens/ContextSoloGame.h"

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/Unlockable.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "fx/TextLabel.h"
#include "game/screens/NetManagerLauncher.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuChoiceButton.h"
#include "menu/MenuRange.h"

namespace {

// The small dim orange of the choices' descriptions.
constexpr uint32_t SOLO_DESCRIPTION_COLOUR = 0xFF805900u;
constexpr float SOLO_SMALL_ITEM_SCALE = 0.75f;

void setSoloItemScale(MenuItem* item) {
    item->baseScale = SOLO_SMALL_ITEM_SCALE;
    item->scale = Vector(SOLO_SMALL_ITEM_SCALE, SOLO_SMALL_ITEM_SCALE, 1.0f);
    item->updateVisuals();
}

}  // namespace

ContextSoloGame::ContextSoloGame() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    // The items below get pointers into this record, so a difficulty or chapter picked here stands
    // in the profile without waiting for Next.
    ProfileData& profile = *Global::currentProfile();

    profile.startingChapter = 1;
    const bool bWaveSave = profile.bSavedGame[ProfileData::SAVEGAME_WAVE];
    const bool bAnySave = profile.hasSavedGame();

    pTitle = addTitle(language.getText(TEXT_SOLOTITLE));
    const float descriptionX = -98.0f * layoutDirection.layoutSignF;
    auto addDescription = [&](int32_t textId, float y) {
        auto* label =
            new TextLabel(language.getText(textId), GLOBAL->fontSmall, SOLO_DESCRIPTION_COLOUR, descriptionX, y, 0.0f);
        label->flags = layoutDirection.alignLeading;
        label->bShadow = 0;
        appendChild(label);
        return label;
    };

    pContinueButton = new MenuChoiceButton(language.getText(TEXT_SOLOCONTINUEGAME), L"", &choice, CHOICE_CONTINUE,
                                           -128.0f, 125.0f, 0.0f);
    addItem(pContinueButton, false);
    // The wave save decides the hint, even when a planet save exists too.
    if (bAnySave)
        pContinueDescription =
            addDescription(bWaveSave ? TEXT_SOLOCONTINUEGAMEHINT1 : TEXT_SOLOCONTINUEGAMEHINT2, 110.0f);

    pNewGameButton =
        new MenuChoiceButton(language.getText(TEXT_SOLONEWGAME), L"", &choice, CHOICE_NEWGAME, -128.0f, 50.0f, 0.0f);
    addItem(pNewGameButton, false);
    pNewGameDescription = addDescription(bAnySave ? TEXT_SOLONEWGAMEHINT1 : TEXT_SOLONEWGAMEHINT2, 35.0f);

    // The text ids are offset by d, so the three names and the three hints must each have
    // consecutive ids. The rows go down by 40: y is -25, -65 and -105.
    for (int d = 0; d < 3; ++d) {
        auto* button =
            new MenuChoiceButton(language.getText(TEXT_ENUMDIFFICULTY0 + d), language.getText(TEXT_DIFFICULTY0HINT + d),
                                 &profile.difficulty, d, -48.0f, static_cast<float>(-25 - 40 * d), 0.0f);
        setSoloItemScale(button);
        addItem(button, false);
        pDifficultyButtons[d] = button;
    }
    pDifficultyButtons[2]->disabledTooltip = language.getText(TEXT_FEATURELOCKED);

    // The top is one above highestPlanet: 0 leaves just chapter 1, and 3 offers 1 to 4.
    pChapterRange = new MenuRange(language.getText(TEXT_SOLOSTARTINGPLANET), L"", &profile.startingChapter, 1,
                                  profile.highestPlanet + 1, -48.0f, -145.0f, 0.0f, 1);
    setSoloItemScale(pChapterRange);
    pChapterRange->setWidth(100);
    pChapterRange->captionLocation = MenuItem::CAPTION_RIGHT;
    addItem(pChapterRange, false);

    pBackButton = addBackButton(language.getText(TEXT_BACK));
    pNextButton = new MenuButton(language.getText(TEXT_NEXT), L"", static_cast<float>(sideLine - 80),
                                 static_cast<float>(-topLine), 0.0f);
    pNextButton->setWidth(160);
    addItem(pNextButton, false);

    // choice starts as CHOICE_CONTINUE, so it has to move along with the disabling, or Next would
    // go on with a save that isn't there.
    if (!bAnySave) {
        pContinueButton->bItemDisabled = true;
        pContinueButton->disabledTooltip = language.getText(TEXT_SOLOCONTINUEGAMEHINTDISABLED);
        choice = CHOICE_NEWGAME;
    }
}

void ContextSoloGame::tickContents(double time_, double delta_) {
    ProfileData& profile = *Global::currentProfile();
    const bool bNewGame = choice == CHOICE_NEWGAME;
    const bool bTopDifficulty = profile.unlockableOn[UNLOCKABLEDIFFICULTY2] != 0;
    pDifficultyButtons[0]->bItemDisabled = !bNewGame;
    pDifficultyButtons[1]->bItemDisabled = !bNewGame;
    pDifficultyButtons[2]->bItemDisabled = !bNewGame || !bTopDifficulty;
    pChapterRange->bItemDisabled = !bNewGame || profile.highestPlanet == 0;
    // A stored difficulty of 2 falls back to 1 while its unlockable is off, even when continuing.
    if (!bTopDifficulty && profile.difficulty > 1) profile.difficulty = 1;

    ContextMenu::tickContents(time_, delta_);

    // choice is read afresh after the items have ticked, since bNewGame holds its value from
    // before.
    if (!pNextButton->takeClicked()) return;
    bCloseRequested = true;
    // The new mission replaces the saved one.
    if (choice == CHOICE_NEWGAME) {
        profile.bSavedGame[ProfileData::SAVEGAME_WAVE] = false;
        profile.bSavedGame[ProfileData::SAVEGAME_PLANET] = false;
    }
    NetManagerLauncher::push(GAME_LOCAL, false, false);
}
