// The help screen: its two link buttons with their addresses (the
// documentation beside the program, the on-line help on the configured web
// host, a host that is not plain refused), each ending the menus with its
// address stored; Back and the back key return; and the exit step handing
// each address to xdg-open as one argument (a stand-in first in PATH).
#include "menu/ContextHelp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/ObjectReference.h"
#include "fx/TextLabel.h"
#include "menu/ContextOptions.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuLinkButton.h"
#include "platform/ByteBuffer.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "platform/WideText.h"
#include "support/SettingsScreenRig.h"
#include "support/TempFolder.h"

namespace {

// An xdg-open first in PATH that writes its argument count and arguments,
// one a line, into a file; PATH comes back at the end.
struct StandInBrowser {
    TempFolder folder{"xdg-open"};
    std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
    std::string record = folder.path() + "/arguments";

    StandInBrowser() {
        const std::string script = folder.path() + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record << "'\n";
        chmod(script.c_str(), 0755);
        setenv("PATH", (folder.path() + ":" + savedPath).c_str(), 1);
    }
    ~StandInBrowser() { setenv("PATH", savedPath.c_str(), 1); }
    std::string arguments() const {
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

MemoryIniFile iniFromText(const std::string& text) {
    return MemoryIniFile(ByteBuffer(text.data(), static_cast<int>(text.size())));
}

}  // namespace

TEST(HelpScreen, TwoLinksAndBack) {
    SettingsScreenRig rig;
    ContextHelp screen;
    EXPECT_TRUE(screen.bDeleteOnClose);
    EXPECT_EQ(screen.pBefore, rig.global->menuBackground);
    EXPECT_EQ(screen.getRuntimeClass(), &ContextMenu::classRecord);
    EXPECT_EQ(screen.pTitle->text, L"Help");
    EXPECT_EQ(screen.pTitle->position, Vector(0.0f, 200.0f, 0.0f));
    struct Case {
        MenuItem* item;
        const char* type;
        const wchar_t* caption;
        const wchar_t* tooltip;
        Vector position;
        float width;
    };
    const Case cases[] = {
        {screen.pDocumentationButton, typeid(MenuLinkButton).name(), L"Documentation",
         L"Browse the game documentation (the game will close)", {0, 50, 0}, 256},
        {screen.pOnlineHelpButton, typeid(MenuLinkButton).name(), L"On-line help",
         L"Help on Quilvane website (the game will close)", {0, 0, 0}, 256},
        {screen.pBackButton, typeid(MenuBackButton).name(), L"\t  Back", L"", {-305, -200, 0}, 160},
    };
    ASSERT_EQ(screen.countNavigationItems(), 3);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(screen.getNavigationItem(index++), c.item);
        EXPECT_EQ(typeid(*c.item).name(), c.type);
        EXPECT_EQ(c.item->caption, c.caption);
        EXPECT_EQ(c.item->tooltip, c.tooltip);
        EXPECT_EQ(c.item->position, c.position);
        EXPECT_EQ(c.item->getFrameWidth(), c.width);
    }
}

// The documentation is the absolute path of readme.htm in the application
// folder, which the build puts there; the on-line help is on the web host
// the user configured, unless it is not a plain host name.
TEST(HelpScreen, AddressesFromTheApplicationFolderAndTheWebHost) {
    struct Case {
        const char* user;
        const wchar_t* online;
        bool bRefused;
    };
    const Case cases[] = {
        {"", L"http://web.invalid/qv5/onlinehelp.php", false},
        {"[Oqa]\nwebHost=127.0.0.1:8080\n", L"http://127.0.0.1:8080/qv5/onlinehelp.php", false},
        {"[Oqa]\nwebHost=help.example.org\n", L"http://help.example.org/qv5/onlinehelp.php", false},
        {"[Oqa]\nwebHost=a b\n", L"http://web.invalid/qv5/onlinehelp.php", true},
        {"[Oqa]\nwebHost=\"host\"\n", L"http://web.invalid/qv5/onlinehelp.php", true},
        {"[Oqa]\nwebHost=host;rm\n", L"http://web.invalid/qv5/onlinehelp.php", true},
        {"[Oqa]\nwebHost='x'\n", L"http://web.invalid/qv5/onlinehelp.php", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        SettingsScreenRig rig;
        MemoryIniFile config = iniFromText(c.user);
        rig.engine().readUserKeys(config);
        ContextHelp screen;
        EXPECT_EQ(screen.pOnlineHelpButton->address, c.online);
        EXPECT_EQ(rig.user.logContains("readUserKeys(): webHost is not a plain host name with an optional port; "
                                       "using web.invalid."),
                  c.bRefused);
        const std::wstring documentation = screen.pDocumentationButton->address;
        EXPECT_EQ(documentation, getApplicationFolder() + L"readme.htm");
        ASSERT_FALSE(documentation.empty());
        EXPECT_EQ(documentation[0], L'/');
        EXPECT_TRUE(fileExists(documentation)) << wideToUtf8(documentation);
    }
}

// Either link stores its address and ends the menus; the screen stays on
// top, nothing closes.
TEST(HelpScreen, EachLinkStoresItsAddressAndEndsTheMenus) {
    struct Case {
        const char* name;
        MenuLinkButton* ContextHelp::*link;
    };
    const Case cases[] = {{"documentation", &ContextHelp::pDocumentationButton},
                          {"on-line help", &ContextHelp::pOnlineHelpButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsScreenRig rig;
        auto* options = rig.show(new ContextOptions());
        auto* screen = rig.show(new ContextHelp());
        rig.global->pendingUrl = L"http://earlier.invalid/";
        EXPECT_FALSE(rig.stack->bMenusEnded);
        rig.tap(screen, screen->*c.link);
        EXPECT_TRUE(rig.stack->bMenusEnded);
        EXPECT_EQ(rig.global->pendingUrl, (screen->*c.link)->address);
        EXPECT_EQ(rig.active(), screen);
        EXPECT_EQ(screen->prev, static_cast<BasicLink*>(options));
    }
}

TEST(HelpScreen, BackAndTheBackKeyReturnWithoutEndingAnything) {
    for (bool bBackKey : {false, true}) {
        SCOPED_TRACE(bBackKey);
        SettingsScreenRig rig;
        auto* options = rig.show(new ContextOptions());
        auto* screen = rig.show(new ContextHelp());
        ObjectRef<Context> watch(nullptr);
        watch = screen;
        if (bBackKey) {
            rig.backKey();
        } else {
            rig.tap(screen, screen->pBackButton);
            rig.frame();
        }
        EXPECT_EQ(watch.get(), nullptr);
        EXPECT_EQ(rig.active(), options);
        EXPECT_FALSE(rig.stack->bMenusEnded);
        EXPECT_TRUE(rig.global->pendingUrl.empty());
    }
}

// The exit step's check passes both addresses unchanged, and xdg-open gets
// each as its one argument, '&' and all, with no shell in between.
TEST(HelpScreen, XdgOpenGetsTheAddressAsOneArgument) {
    StandInBrowser browser;
    SettingsScreenRig rig;
    MemoryIniFile config = iniFromText("[Oqa]\nwebHost=127.0.0.1:8080\n");
    rig.engine().readUserKeys(config);
    ContextHelp screen;
    const std::string folder = wideToUtf8(getApplicationFolder());
    struct Case {
        std::wstring address;
        std::string expected;
    };
    const Case cases[] = {
        {screen.pOnlineHelpButton->address, "1\nhttp://127.0.0.1:8080/qv5/onlinehelp.php\n"},
        {screen.pDocumentationButton->address, "1\n" + folder + "readme.htm\n"},
        {L"http://127.0.0.1:8080/qv5/onlinehelp.php?a=1&b=two words", ""},
        {L"https://127.0.0.1/qv5/onlinehelp.php?a=1&b=2;x", "1\nhttps://127.0.0.1/qv5/onlinehelp.php?a=1&b=2;x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.address));
        std::remove(browser.record.c_str());
        const std::wstring argument = UrlOpener::check(c.address, getApplicationFolder());
        if (!argument.empty()) UrlOpener::launch(argument);
        EXPECT_EQ(browser.arguments(), c.expected);
    }
}
