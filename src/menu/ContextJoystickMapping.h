#pragma once
// One player's joystick: which of the four joysticks steers the player, and
// the bindings of primary fire, satellite fire, missile and the in-game
// menu. Closing the screen keeps the two players on different joysticks by
// moving the other player on. The two players' screens differ in their
// title and in the player whose fields they bind.
#include <string>
#include <vector>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuKeyBinding;
class MenuTextChoice;
class TextLabel;

class ContextJoystickMapping : public ContextMenu {
public:
    enum { NUM_BINDINGS = 4 };
    // 0 or 1.
    const int player;
    // The input layer's four joystick names, as they stood at construction.
    std::vector<std::wstring> joystickNames;

    // Children; owned through the child list. Bindings: primary fire,
    // satellite fire, missile, in-game menu.
    TextLabel* pTitle = nullptr;
    MenuTextChoice* pJoystickItem = nullptr;
    MenuKeyBinding* pBindingItems[NUM_BINDINGS] = {};
    MenuBackButton* pBackButton = nullptr;

    ~ContextJoystickMapping() override = default;

    // Closing (not covering, say by the capture box): a joystick both players
    // share moves the other player to the next one.
    void onDeactivate(bool bClosing) override;

protected:
    explicit ContextJoystickMapping(int player);
};
