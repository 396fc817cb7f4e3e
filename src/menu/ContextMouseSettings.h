#pragma once
// The mouse settings: which mouse button fires, fires the satellites and
// launches missiles, for both players; the three stay a permutation.
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuMouseButtonChoice;
class TextLabel;

class ContextMouseSettings : public ContextMenu {
public:
    // Children; owned through the child list. Primary fire, satellite fire, missile.
    TextLabel* pTitle = nullptr;
    MenuMouseButtonChoice* pButtonItems[3] = {};
    MenuBackButton* pBackButton = nullptr;

    ContextMouseSettings();
    ~ContextMouseSettings() override = default;
};
