#pragma once
// The hall of fame: the ten best scores. For now its frame only: the title
// over the menu background and the OK button that closes it.
#include "menu/ContextMenu.h"

class MenuBackButton;
class TextLabel;

class ContextHallOfFame : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuBackButton* pOkButton = nullptr;

    ContextHallOfFame();
    ~ContextHallOfFame() override = default;
};
