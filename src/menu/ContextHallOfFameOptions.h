#pragma once
// The hall of fame's More options: the world-wide tables in the browser once
// the program has ended, the score upload (the network wizard first while
// the network is not configured), and the reset of the table after "Are you
// sure?".
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MenuLinkButton;
class TextLabel;

class ContextHallOfFameOptions : public ContextMenu {
public:
    static constexpr const wchar_t* SCORE_TABLE_PATH = L"/qv5/highscoretable.php";

    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pOkButton = nullptr;
    MenuLinkButton* pWorldWideButton = nullptr;
    MenuButton* pUploadButton = nullptr;
    MenuButton* pResetButton = nullptr;

    ContextHallOfFameOptions();
    ~ContextHallOfFameOptions() override = default;

    // Reset (after Yes) and Upload.
    void tickContents(double time, double delta) override;
};
