#pragma once
// The set-up of a one-player game: continue the saved mission, or start a
// new one with a difficulty and a starting chapter. Next starts the local
// game through the matchmaking screen.
#include <cstdint>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MenuChoiceButton;
class MenuRange;
class TextLabel;

class ContextSoloGame : public ContextMenu {
public:
    enum { CHOICE_CONTINUE = 0, CHOICE_NEWGAME = 1 };

    // Written by the continue and new-mission buttons.
    int32_t choice = CHOICE_CONTINUE;
    // Children. The continue description is NULL without a saved game.
    TextLabel* pTitle = nullptr;
    MenuChoiceButton* pContinueButton = nullptr;
    TextLabel* pContinueDescription = nullptr;
    MenuChoiceButton* pNewGameButton = nullptr;
    TextLabel* pNewGameDescription = nullptr;
    MenuChoiceButton* pDifficultyButtons[3] = {};
    MenuRange* pChapterRange = nullptr;
    MenuBackButton* pBackButton = nullptr;
    MenuButton* pNextButton = nullptr;

    // Resets the current profile's starting chapter to 1; without a saved
    // game only a new mission can be chosen.
    ContextSoloGame();
    ~ContextSoloGame() override = default;

    // Greys out what the choice and the profile's unlocks rule out, then
    // ticks the items; Next clears the saved games for a new mission and
    // opens the matchmaking screen for a local game.
    void tickContents(double time, double delta) override;
};
