#pragma once
// The graphics options: the detail level, and the button to the advanced
// display settings.
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MenuTextChoice;
class TextLabel;

class ContextGraphicsOptions : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuTextChoice* pDetailItem = nullptr;
    MenuButton* pAdvancedButton = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextGraphicsOptions();
    ~ContextGraphicsOptions() override = default;

    // Advanced Options pushes the advanced screen.
    void tickContents(double time, double delta) override;
};
