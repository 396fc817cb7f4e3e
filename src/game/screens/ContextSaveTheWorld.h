#pragma once
// The career hub, opened by the main menu's "Save the World": the way into
// a game (Fly mission), the ship's paint job, the career's unlockables,
// medals and statistics, its upload, and a link to the world-wide career
// table that ends the program.
#include <string>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MenuLinkButton;
class TextLabel;

class ContextSaveTheWorld : public ContextMenu {
public:
    // The career table's page on the web host.
    static constexpr const wchar_t* CAREER_TABLE_PATH = L"/qv5/careertable.php";

    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuButton* pFlyMissionButton = nullptr;
    MenuButton* pCustomizeButton = nullptr;
    MenuButton* pUnlockablesButton = nullptr;
    MenuButton* pMedalsButton = nullptr;
    MenuButton* pStatisticsButton = nullptr;
    MenuButton* pUploadButton = nullptr;
    MenuLinkButton* pCareerTableButton = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextSaveTheWorld();
    ~ContextSaveTheWorld() override;

    // The first button clicked opens its screen over the hub; the upload
    // opens the network wizard until the network set-up is done.
    void tickContents(double time, double delta) override;
};
