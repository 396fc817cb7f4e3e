#pragma once
// The options menu, from which every settings screen is reached. For now its
// frame only: the title over the menu background and the Back button.
#include "menu/ContextMenu.h"

class MenuBackButton;
class TextLabel;

class ContextOptions : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextOptions();
    ~ContextOptions() override = default;
};
