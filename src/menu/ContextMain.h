#pragma once
// The main menu: the screen at the bottom of the menu stack while the
// program runs. Under the title logo and the player's greeting it opens the
// career, the hall of fame, the options and the credits, visits the web site
// and quits. The user data is saved each time it becomes the active screen.
#include <string>

#include "menu/ContextMenu.h"
#include "platform/Platform.h"

class MenuButton;
class MenuLinkButton;
class MenuBackButton;
class MenuPlayerSelector;
class TitleLogo;

class ContextMain : public ContextMenu {
public:
    // Line of the deliberate crash in its report.
    static constexpr int CRASH_LINE = 73;
    // The web site's path and query: the product and its version.
    static constexpr const wchar_t* WEBSITE_PATH = L"/?src=" OQA_PRODUCT_ID L"v" OQA_VERSION;

    // Children; owned through the child list.
    TitleLogo* pTitleLogo = nullptr;
    MenuPlayerSelector* pPlayerSelector = nullptr;
    MenuButton* pStartGameButton = nullptr;
    MenuButton* pHighScoresButton = nullptr;
    MenuButton* pOptionsButton = nullptr;
    MenuButton* pCreditsButton = nullptr;
    MenuLinkButton* pWebsiteButton = nullptr;
    MenuBackButton* pQuitButton = nullptr;

    ContextMain();
    ~ContextMain() override = default;

    // "Save the World": nothing here; the game opens its career from it.
    virtual void startGame();

    // The menu part, Ctrl+Alt+X's crash, then the screens the buttons open.
    void tickContents(double time, double delta) override;
    // The menu part, then the user data saved.
    void onActivate(bool bFirstTime) override;

    // The web site's full address, on the configured host.
    static std::wstring websiteAddress();
};
