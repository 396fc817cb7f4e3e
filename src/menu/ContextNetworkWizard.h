#pragma once
// The network wizard, which tests the connection and asks how and where the
// player connects from. For now one page: the title, its first line, Back,
// and Finish, which marks the network set-up as done as the wizard's last
// page does.
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class TextLabel;

class ContextNetworkWizard : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    TextLabel* pIntroLine = nullptr;
    MenuBackButton* pBackButton = nullptr;
    MenuButton* pFinishButton = nullptr;

    ContextNetworkWizard();
    ~ContextNetworkWizard() override = default;

    // Finish: the configuration's networkConfigured, and the page closes.
    void tickContents(double time, double delta) override;
};
