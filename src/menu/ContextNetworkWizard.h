#pragma once
// The network wizard's first page: the connection test. One HTTP request to
// the web host's test page, on a job of its own that the page polls every
// frame; the reply names the master server for matchmaking and may carry a
// message. On request the test runs in a window, and every way out brings
// back the screen mode the player had. Next after the test opens the speed
// test; the pages that follow unwind with this one when the wizard ends.
#include <memory>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MenuValueItem;
class MessageConsole;
class TextLabel;
class WebUpload;

class ContextNetworkWizard : public ContextMenu {
public:
    static constexpr const wchar_t* TEST_PATH = L"/qv5/nettest.php";
    // Opened while the request starts, and closed again unused.
    static constexpr uint16_t TEST_PORT = 23016;

    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MessageConsole* pConsole = nullptr;
    MenuBackButton* pCancelButton = nullptr;
    MenuButton* pNextButton = nullptr;
    MenuButton* pHelpButton = nullptr;
    MenuValueItem* pDesktopCheckBox = nullptr;
    // None until the test starts.
    std::unique_ptr<WebUpload> pTestJob;
    bool bSavedFullScreen = false;
    // Edited by the check box: on until the wizard has once been finished.
    bool bRunOnDesktop = false;
    // Set once the saved screen mode has been brought back.
    bool bScreenModeRestored = false;

    ContextNetworkWizard();
    // Deletes the job in any state (a busy one finishes on its own thread)
    // and brings back the screen mode unless Next already did.
    ~ContextNetworkWizard() override;

    // The job's result, Next (start, switch to a window, or on to the speed
    // test) and Help.
    void tickContents(double time, double delta) override;

private:
    void startTest();
    void showResult(int32_t state);
    // The saved full-screen flag, applied once.
    void restoreScreenMode();
};
