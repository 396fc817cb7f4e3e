#pragma once
// The career upload: sends the current career to the world-wide tables.
// For now its frame only: the title over the menu background and the Back
// button.
#include "menu/ContextMenu.h"

class MenuBackButton;
class TextLabel;

class ContextCareerUpload : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextCareerUpload();
    ~ContextCareerUpload() override = default;
};
