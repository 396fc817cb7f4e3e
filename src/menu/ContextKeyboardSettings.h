#pragma once
// The keyboard settings: steering sensitivity, the shared in-game chat key,
// the two fixed keys (named, not editable) and the buttons to the two
// players' key mappings. Edits the configuration in place.
#include <cstdint>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MenuItem;
class MenuKeyBinding;
class MenuTextChoice;
class TextLabel;

class ContextKeyboardSettings : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuTextChoice* pSensitivityItem = nullptr;
    MenuKeyBinding* pChatItem = nullptr;
    // Disabled plain items that key navigation skips, and their key names.
    MenuItem* pInGameMenuItem = nullptr;
    TextLabel* pInGameMenuKey = nullptr;
    MenuItem* pEmergencyItem = nullptr;
    TextLabel* pEmergencyKeys = nullptr;
    MenuButton* pPlayer1Button = nullptr;
    MenuButton* pPlayer2Button = nullptr;
    MenuBackButton* pBackButton = nullptr;

    // The colour of a disabled caption, opaque.
    static constexpr uint32_t FIXED_KEY_COLOUR = 0xFF805900u;

    ContextKeyboardSettings();
    ~ContextKeyboardSettings() override = default;

    // The player buttons push their mapping screens.
    void tickContents(double time, double delta) override;
};
