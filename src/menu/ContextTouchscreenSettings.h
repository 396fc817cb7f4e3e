#pragma once
// The touch controls: control method, firing mode and dragging
// sensitivity, the first two explained by descriptions that follow them.
// No button of the menus opens it.
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuTextChoice;
class TextLabel;

class ContextTouchscreenSettings : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    // Owns the description blocks; rebuilding replaces its children.
    OqaBase* pDescriptionHolder = nullptr;
    MenuTextChoice* pControlMethodItem = nullptr;
    MenuTextChoice* pFiringModeItem = nullptr;
    MenuTextChoice* pSensitivityItem = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextTouchscreenSettings();
    ~ContextTouchscreenSettings() override = default;

    // A press on the control method or, else, on the firing mode rebuilds
    // the descriptions.
    void tickContents(double time, double delta) override;
    // The two descriptions of the current choices, centred line by line at
    // y 95 and -30.
    void updateDescriptions();
};
