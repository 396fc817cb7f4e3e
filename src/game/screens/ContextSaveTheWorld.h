#pragma once
// The career hub, opened by the main menu's "Save the World". For now its
// frame only: the title over the menu background and the Back button.
#include "menu/ContextMenu.h"

class MenuBackButton;
class TextLabel;

class ContextSaveTheWorld : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextSaveTheWorld();
    ~ContextSaveTheWorld() override;
};
