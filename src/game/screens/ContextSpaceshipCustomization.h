#pragma once
// The paint job of the player's ship. For now its frame only: the title over
// the menu background and the Back button.
#include "menu/ContextMenu.h"

class MenuBackButton;
class TextLabel;

class ContextSpaceshipCustomization : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextSpaceshipCustomization();
    ~ContextSpaceshipCustomization() override = default;
};
