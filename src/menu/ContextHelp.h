#pragma once
// The help screen: the documentation beside the program or the on-line
// help page, either opened by the browser once the program has ended.
#include <string>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuLinkButton;
class TextLabel;

class ContextHelp : public ContextMenu {
public:
    // The on-line help's path on the web host.
    static constexpr const wchar_t* ONLINE_HELP_PATH = L"/qv5/onlinehelp.php";

    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MenuLinkButton* pDocumentationButton = nullptr;
    MenuLinkButton* pOnlineHelpButton = nullptr;
    MenuBackButton* pBackButton = nullptr;

    ContextHelp();
    ~ContextHelp() override = default;

    // The documentation's absolute path in the application folder.
    static std::wstring documentationAddress();
    // "http://" + the configured web host + the on-line help's path.
    static std::wstring onlineHelpAddress();
};
