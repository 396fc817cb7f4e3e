#pragma once
// The joystick settings: the sticks' dead zone, applied at every press, and
// the buttons to the two players' joystick mappings. Closing applies the
// configuration once more.
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MenuLevelBar;
class TextLabel;

class ContextJoystickSettings : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuLevelBar* pDeadZoneItem = nullptr;
    MenuButton* pPlayer1Button = nullptr;
    MenuButton* pPlayer2Button = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextJoystickSettings();
    ~ContextJoystickSettings() override = default;

    // The player buttons push their mapping screens.
    void tickContents(double time, double delta) override;
    // Closing (not covering) applies the configuration, keeping the video size.
    void onDeactivate(bool bClosing) override;
};
