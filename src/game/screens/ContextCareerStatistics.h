#pragma once
// The career's totals. For now its frame only: the title over the menu
// background and the Back button.
#include "menu/ContextMenu.h"

class MenuBackButton;
class TextLabel;

class ContextCareerStatistics : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextCareerStatistics();
    ~ContextCareerStatistics() override = default;
};
