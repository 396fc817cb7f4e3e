#pragma once
// The gameplay options: four check boxes, each bound to a flag of the
// configuration, toggled at once; nothing is applied or saved here.
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuValueItem;
class TextLabel;

class ContextGameplayOptions : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuValueItem* pTutorialItem = nullptr;
    MenuValueItem* pSatelliteAutoFireItem = nullptr;
    MenuValueItem* pMissionProgressItem = nullptr;
    MenuValueItem* pAllowCheatsItem = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextGameplayOptions();
    ~ContextGameplayOptions() override = default;
};
