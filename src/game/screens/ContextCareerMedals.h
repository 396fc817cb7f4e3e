#pragma once
// The career's medals at each difficulty. For now its frame only: the title
// over the menu background and the Back button.
#include "menu/ContextMenu.h"

class MenuBackButton;
class TextLabel;

class ContextCareerMedals : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextCareerMedals();
    ~ContextCareerMedals() override = default;
};
