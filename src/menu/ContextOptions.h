#pragma once
// The options menu: a column of buttons, one per settings screen, the
// language choice (only when the installation offers several), Help and
// Back.
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class TextLabel;

class ContextOptions : public ContextMenu {
public:
    // Children; owned through the child list. pLanguageButton stays null in
    // a single-language installation.
    TextLabel* pTitle = nullptr;
    MenuButton* pGameplayButton = nullptr;
    MenuButton* pControlsButton = nullptr;
    MenuButton* pGraphicsButton = nullptr;
    MenuButton* pSoundButton = nullptr;
    MenuButton* pNetworkWizardButton = nullptr;
    MenuButton* pLanguageButton = nullptr;
    MenuButton* pHelpButton = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextOptions();
    ~ContextOptions() override = default;

    // Each clicked button pushes its screen; Language asks for the language
    // anew through a restart of the application.
    void tickContents(double time, double delta) override;
};
