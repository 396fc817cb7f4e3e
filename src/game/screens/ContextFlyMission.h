#pragma once
// Where the player picks how to play: alone, with a wingman on the same
// computer, in the LAN, with friends or with anybody over the internet, or
// (outside release mode) the playback of the recorded network trace. Next
// closes it and opens the screen that continues the set-up.
#include <cstdint>

#include "menu/ContextMenu.h"

class MenuButton;
class MenuChoiceButton;
class TextLabel;

class ContextFlyMission : public ContextMenu {
public:
    static constexpr int NUM_ROWS = 6;
    // Present only while the engine's release flag is clear.
    static constexpr int PLAYBACK_ROW = 5;

    // What a row starts.
    struct Row {
        int32_t captionId;
        int32_t descriptionId;
        int32_t gameType;
        bool bFriendsGame;
        // Needs the network wizard to have been finished.
        bool bNeedsNetworkSetup;
    };
    static const Row ROWS[NUM_ROWS];

    // Written by the choice buttons; starts at the first row.
    int32_t chosenRow = 0;
    // Children; NULL for the rows left out.
    MenuChoiceButton* rowButtons[NUM_ROWS] = {};
    TextLabel* rowDescriptions[NUM_ROWS] = {};
    TextLabel* pTitle = nullptr;
    MenuButton* pCancelButton = nullptr;
    MenuButton* pNextButton = nullptr;

    ContextFlyMission();
    ~ContextFlyMission() override = default;

    // On Next: the network wizard while a network game lacks the set-up,
    // else the screen for the row's game type; this screen closes.
    void tickContents(double time, double delta) override;
};
