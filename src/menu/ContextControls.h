#pragma once
// The controls menu. For now its frame only: the title over the menu
// background and the Back button.
#include "menu/ContextMenu.h"

class MenuBackButton;
class TextLabel;

class ContextControls : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextControls();
    ~ContextControls() override = default;
};
