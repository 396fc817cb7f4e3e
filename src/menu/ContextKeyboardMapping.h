#pragma once
// One player's seven keys, each a binding item: the four movement keys,
// primary fire, satellite fire and missile. The two players' screens differ
// only in their title and in the player whose fields they bind.
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuKeyBinding;
class TextLabel;

class ContextKeyboardMapping : public ContextMenu {
public:
    enum { NUM_BINDINGS = 7 };
    // 0 or 1.
    const int player;

    // Children; owned through the child list. Top to bottom: up, down, left,
    // right, primary fire, satellite fire, missile.
    TextLabel* pTitle = nullptr;
    MenuKeyBinding* pBindingItems[NUM_BINDINGS] = {};
    MenuBackButton* pBackButton = nullptr;

    ~ContextKeyboardMapping() override = default;

protected:
    explicit ContextKeyboardMapping(int player);
};
