#pragma once
// The career's unlockables, bought with keys and switched on or off. For now
// its frame only: the title over the menu background and the Back button.
#include "menu/ContextMenu.h"

class MenuBackButton;
class TextLabel;

class ContextCareerUnlockables : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextCareerUnlockables();
    ~ContextCareerUnlockables() override = default;
};
