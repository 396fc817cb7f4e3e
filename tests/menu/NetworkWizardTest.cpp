// The network wizard's four pages on a screen stack: the connection test
// against a loopback web host (the request, each kind of reply, a closed
// port, Cancel while the host holds its reply), the switch to a window for
// the test and back, the speed test with injected frame rates, the
// network configuration's maximum players, and the country map's pin,
// crosshair and Finish, which unwinds every page back to Options.
#include "menu/ContextNetworkWizard.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/PercentageBar.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ServiceHooks.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/net/WebUpload.h"
#include "engine/gfx/Skin.h"
#include "fx/ExplosionEffect.h"
#include "fx/TextLabel.h"
#include "menu/ContextCountryMap.h"
#include "menu/ContextHelp.h"
#include "menu/ContextNetworkConfig.h"
#include "menu/ContextOptions.h"
#include "menu/ContextSpeedTest.h"
#include "menu/CountryTable.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuChoice.h"
#include "menu/MenuTextChoice.h"
#include "menu/MenuValueItem.h"
#include "menu/MessageConsole.h"
#include "menu/WorldMap.h"
#include "platform/WideText.h"
#include "support/DigestedReply.h"
#include "support/LoopbackHttpServer.h"
#include "support/SettingsScreenRig.h"
#include "support/WizardPictures.h"

namespace {

constexpr float PI_F = 3.14159265358979f;

std::string httpOk(const std::string& body) { return "HTTP/1.0 200 OK\r\n\r\n" + body; }

const std::string GOOD_PAYLOAD = "masterServer=10.1.2.3:700\nmessage=Welcome\n";
const NetAddress TEST_MASTER(0x0A010203u, 700);
const char* const PRESENTATION_RESTART = "changePresentationParameters(): Restarting to apply configuration.";

// The settings rig with the wizard's pictures, the web host at a loopback
// server, the graphics service's presentation as the configuration has it.
struct WizardRig : SettingsScreenRig {
    WizardPictures pictures{resources};
    std::string savedProxy = getenv("http_proxy") ? getenv("http_proxy") : "";
    bool bHadProxy = getenv("http_proxy") != nullptr;

    explicit WizardRig(bool bFullScreen = false, bool bNetworkConfigured = false) {
        unsetenv("http_proxy");
        GameConfiguration& config = global->config;
        config.bFullScreen = bFullScreen;
        config.networkConfigured = bNetworkConfigured;
        graphics.bFullScreen = config.bFullScreen;
        graphics.bAllowLetterbox = config.bAllowLetterbox;
        graphics.bBilinearFilter = config.bBilinearFiltering;
        graphics.bUseVSync = config.bVSync;
    }
    ~WizardRig() {
        // The screens go while the pictures are there.
        closeApplication();
        if (bHadProxy) setenv("http_proxy", savedProxy.c_str(), 1);
    }
    void webHostAt(const LoopbackHttpServer& server) { engine().webHost = utf8ToWide(server.hostPort()); }
    int count(const std::string& line) const {
        const std::string log = user.logged.logText();
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    }
    int restarts() const { return count(PRESENTATION_RESTART); }
    // Frames until the test job has ended and Next is enabled again.
    bool waitForResult(ContextNetworkWizard* wizard) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (wizard->pNextButton->bItemDisabled) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame();
        }
        return true;
    }
    std::vector<std::wstring> consoleTail(const MessageConsole* console, size_t n) const {
        const auto& lines = console->lines;
        const size_t from = lines.size() > n ? lines.size() - n : 0;
        return std::vector<std::wstring>(lines.begin() + static_cast<long>(from), lines.end());
    }
    // Options, then the wizard opened from it.
    ContextNetworkWizard* openWizard() {
        auto* options = show(new ContextOptions());
        tap(options, options->pNetworkWizardButton);
        // The frame that activates it.
        frame();
        return dynamic_cast<ContextNetworkWizard*>(active());
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Connection test

TEST(NetworkWizard, PageLayout) {
    WizardRig rig(true);
    ContextNetworkWizard* wizard = rig.openWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->bDeleteOnClose);
    EXPECT_TRUE(wizard->bCloseOnEscape);
    EXPECT_EQ(wizard->pBefore, rig.global->menuBackground);
    EXPECT_EQ(wizard->pTitle->text, L"Network Wizard");
    EXPECT_EQ(wizard->pTitle->position, Vector(0.0f, 200.0f, 0.0f));
    EXPECT_EQ(wizard->pConsole->lines,
              (std::deque<std::wstring>{L"This wizard will help you set up your network.", L"",
                                        L"Your internet connection will now be tested.", L"If your firewall asks,",
                                        L"please allow access to the internet."}));
    EXPECT_EQ(wizard->pConsole->position[1], 4.5f * 8.0f);
    struct Item {
        MenuItem* item;
        const wchar_t* caption;
        Vector position;
    };
    const Item items[] = {
        {wizard->pCancelButton, L"\x02  Cancel", {-305, -200, 0}},
        {wizard->pNextButton, L"Next  \x0A", {305, -200, 0}},
        {wizard->pHelpButton, L"\x0D  Help", {0, -200, 0}},
        {wizard->pDesktopCheckBox, L"Run test on desktop", {305, -150, 0}},
    };
    ASSERT_EQ(wizard->countNavigationItems(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wizard->getNavigationItem(i), items[i].item);
        EXPECT_EQ(items[i].item->caption, items[i].caption);
        EXPECT_EQ(items[i].item->position, items[i].position);
        if (i < 3) {
            EXPECT_EQ(items[i].item->getFrameWidth(), 160.0f);
        }
    }
    EXPECT_EQ(wizard->pDesktopCheckBox->tooltip,
              L"Run the game in a window for the duration of the test (recommended)");
    EXPECT_TRUE(wizard->bRunOnDesktop);
    EXPECT_FALSE(wizard->pDesktopCheckBox->bHidden);

    // Help opens above the page, which stays.
    rig.tap(wizard, wizard->pHelpButton);
    EXPECT_NE(dynamic_cast<ContextHelp*>(rig.active()), nullptr);
    rig.backKey();
    EXPECT_EQ(rig.active(), wizard);
}

// Each reply as the page shows it: the console's last lines, the log line,
// the stored master server address; Next is enabled after every one.
TEST(NetworkWizardReplies, EachKindOfReplyOfTheWebHost) {
    std::string manyLines;
    for (int i = 1; i <= 1000; ++i) manyLines += "line " + std::to_string(i) + "\n";
    const std::wstring fail596 = L"You can continue, but some network features will be unavailable.";
    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::wstring> tail;
        const char* logLine;
        NetAddress address;
    };
    const Case cases[] = {
        {"success", httpOk(digestedReply(GOOD_PAYLOAD)),
         {L"Starting...", L"Connection test was successful.", L"Welcome", L"Done."}, nullptr, TEST_MASTER},
        {"damaged", httpOk(digestedReply(GOOD_PAYLOAD).substr(0, 40)), {L"Starting...", fail596, L"Done."},
         "tickContents(): Could not decode reply!", NetAddress()},
        {"plain OK", httpOk("OK"), {L"Starting...", L"OK", fail596, L"Done."}, nullptr, NetAddress()},
        {"a UTF-8 mark", httpOk("\xEF\xBB\xBFOK"), {L"Starting...", fail596, L"Done."},
         "tickContents(): Received unprintable reply!", NetAddress()},
        {"empty", httpOk(""), {L"Starting...", fail596, L"Done."}, "tickContents(): Received unprintable reply!",
         NetAddress()},
        {"a control character in the message",
         httpOk(digestedReply("masterServer=10.1.2.3:700\nmessage=Wel\x1e" "come\n")),
         {L"Connection test was successful.", L"Welcome", L"Done."}, nullptr, TEST_MASTER},
        {"a message without a usable master server", httpOk(digestedReply("masterServer=224.0.0.1:5\nmessage=Hi\n")),
         {L"Starting...", L"Hi", fail596, L"Done."}, nullptr, NetAddress()},
        {"a thousand lines: the first 64", httpOk(manyLines), {L"line 63", L"line 64", fail596, L"Done."}, nullptr,
         NetAddress()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardRig rig;
        LoopbackHttpServer server(c.reply);
        rig.webHostAt(server);
        // A test start clears an address an earlier test stored.
        rig.global->config.masterServerAddress = NetAddress(0x0B000001u, 9);
        ContextNetworkWizard* wizard = rig.openWizard();
        ASSERT_NE(wizard, nullptr);
        // In a window: no check box, the first Next starts.
        EXPECT_TRUE(wizard->pDesktopCheckBox->bHidden);
        rig.tap(wizard, wizard->pNextButton);
        ASSERT_NE(wizard->pTestJob, nullptr);
        ASSERT_TRUE(rig.waitForResult(wizard));
        EXPECT_EQ(rig.consoleTail(wizard->pConsole, c.tail.size()), c.tail);
        EXPECT_EQ(rig.global->config.masterServerAddress, c.address);
        for (const char* line : {"tickContents(): Could not decode reply!", "tickContents(): Received unprintable reply!"})
            EXPECT_EQ(rig.count(line), c.logLine && std::string(c.logLine) == line ? 1 : 0) << line;
        EXPECT_FALSE(wizard->pNextButton->bItemDisabled);
        if (std::string(c.name) == "a thousand lines: the first 64") {
            EXPECT_EQ(rig.count("> line 64\n"), 1);
            EXPECT_EQ(rig.count("> line 65\n"), 0);
        }
        if (std::string(c.name) == "success") {
            // A multipart POST of the four standard parts and nothing else.
            ASSERT_TRUE(server.waitForRequest());
            const std::string request = server.request();
            EXPECT_EQ(request.rfind("POST /qv5/nettest.php HTTP/1.0\r\n", 0), 0u);
            EXPECT_NE(request.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
            int parts = 0;
            for (size_t at = request.find("Content-Disposition"); at != std::string::npos;
                 at = request.find("Content-Disposition", at + 1))
                ++parts;
            EXPECT_EQ(parts, 4);
            for (const char* name : {"platform", "gameName", "gameVersion", "gamePatch"})
                EXPECT_NE(request.find(std::string("name=\"") + name + "\""), std::string::npos) << name;
        }
    }
}

// A closed port: the job's error, the two lines, Next enabled, no address
// even after an earlier successful test.
TEST(NetworkWizard, ClosedPortFailsAndClearsTheAddress) {
    WizardRig rig;
    rig.global->config.masterServerAddress = TEST_MASTER;
    rig.engine().webHost = utf8ToWide("127.0.0.1:" + std::to_string(closedLoopbackPort()));
    ContextNetworkWizard* wizard = rig.openWizard();
    ASSERT_NE(wizard, nullptr);
    rig.tap(wizard, wizard->pNextButton);
    EXPECT_TRUE(wizard->pNextButton->bItemDisabled);
    ASSERT_TRUE(rig.waitForResult(wizard));
    const std::vector<std::wstring> tail = rig.consoleTail(wizard->pConsole, 4);
    ASSERT_EQ(tail.size(), 4u);
    EXPECT_EQ(tail[0], L"Starting...");
    EXPECT_EQ(tail[1].rfind(L"Request failed (error ", 0), 0u) << wideToUtf8(tail[1]);
    EXPECT_EQ(tail[2], L"Please check your internet connection and try again.");
    EXPECT_EQ(tail[3], L"You can continue, but some network features will be unavailable.");
    EXPECT_EQ(rig.global->config.masterServerAddress, NetAddress());

    // Next goes on to the speed test all the same.
    rig.tap(wizard, wizard->pNextButton);
    EXPECT_NE(dynamic_cast<ContextSpeedTest*>(rig.active()), nullptr);
}

// The test's own port held by another program: logged, and the test goes on.
TEST(NetworkWizard, HeldPortIsLoggedAndTheTestGoesOn) {
    // Held here, unless another program already holds it, which serves as well.
    const int holder = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(ContextNetworkWizard::TEST_PORT);
    bind(holder, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    WizardRig rig;
    LoopbackHttpServer server(httpOk(digestedReply(GOOD_PAYLOAD)));
    rig.webHostAt(server);
    ContextNetworkWizard* wizard = rig.openWizard();
    ASSERT_NE(wizard, nullptr);
    rig.tap(wizard, wizard->pNextButton);
    EXPECT_EQ(rig.count("startTest(): Port 23016 could not be opened ("), 1);
    ASSERT_TRUE(rig.waitForResult(wizard));
    close(holder);
    EXPECT_EQ(rig.consoleTail(wizard->pConsole, 1), std::vector<std::wstring>{L"Done."});
    EXPECT_EQ(rig.global->config.masterServerAddress, TEST_MASTER);
}

// Cancel while the host holds its reply: the page is gone at once and the
// late reply reaches no one.
TEST(NetworkWizard, CancelWhileBusyDeletesThePageAtOnce) {
    WizardRig rig;
    LoopbackHttpServer server(httpOk(digestedReply(GOOD_PAYLOAD)), 300);
    rig.webHostAt(server);
    ContextNetworkWizard* wizard = rig.openWizard();
    ASSERT_NE(wizard, nullptr);
    Context* options = static_cast<Context*>(wizard->prev);
    ObjectRef<Context> watch{nullptr};
    watch = wizard;
    rig.tap(wizard, wizard->pNextButton);
    ASSERT_NE(wizard->pTestJob, nullptr);
    EXPECT_EQ(wizard->pTestJob->poll(), 1);
    rig.tap(wizard, wizard->pCancelButton);
    rig.frame();
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_EQ(rig.active(), options);
    // The request ends on its own thread; its address is never stored.
    ASSERT_TRUE(server.waitForRequest());
    ASSERT_TRUE(server.waitForClientClose());
    for (int i = 0; i < 3; ++i) rig.frame();
    EXPECT_EQ(rig.global->config.masterServerAddress, NetAddress());
}

// The switch to a window: only in full screen with the box on, the first
// Next switching and the second starting; every way out back to the saved
// mode, once.
TEST(NetworkWizardScreenMode, DesktopSwitchAndEveryWayOut) {
    enum Exit { NEXT_AFTER_TEST, CANCEL, BACK_KEY, CANCEL_BEFORE_START };
    struct Case {
        const char* name;
        bool bFullScreen;
        bool bBoxOff;
        Exit exit;
        bool bFirstNextStarts;
        int restartsBeforeExit;
        int restartsAtEnd;
    };
    const Case cases[] = {
        {"windowed", false, false, NEXT_AFTER_TEST, true, 0, 0},
        {"full screen, box on, Next after the test", true, false, NEXT_AFTER_TEST, false, 1, 2},
        {"full screen, box on, Cancel", true, false, CANCEL, false, 1, 2},
        {"full screen, box on, the back key", true, false, BACK_KEY, false, 1, 2},
        {"full screen, box on, Cancel before the start", true, false, CANCEL_BEFORE_START, false, 1, 2},
        {"full screen, box off", true, true, NEXT_AFTER_TEST, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardRig rig(c.bFullScreen);
        LoopbackHttpServer server(httpOk("OK"));
        rig.webHostAt(server);
        ContextNetworkWizard* wizard = rig.openWizard();
        ASSERT_NE(wizard, nullptr);
        Context* options = static_cast<Context*>(wizard->prev);
        EXPECT_EQ(wizard->pDesktopCheckBox->bHidden, !c.bFullScreen);
        EXPECT_EQ(wizard->pDesktopCheckBox->bItemDisabled, !c.bFullScreen);
        if (c.bBoxOff) {
            rig.tap(wizard, wizard->pDesktopCheckBox);
            EXPECT_FALSE(wizard->bRunOnDesktop);
        }
        rig.tap(wizard, wizard->pNextButton);
        EXPECT_TRUE(wizard->pDesktopCheckBox->bHidden);
        EXPECT_TRUE(wizard->pDesktopCheckBox->bItemDisabled);
        EXPECT_EQ(wizard->pTestJob != nullptr, c.bFirstNextStarts);
        if (!c.bFirstNextStarts) {
            EXPECT_FALSE(rig.global->config.bFullScreen);
            EXPECT_FALSE(rig.graphics.bFullScreen);
            EXPECT_FALSE(wizard->pNextButton->bItemDisabled);
            if (c.exit != CANCEL_BEFORE_START) {
                rig.tap(wizard, wizard->pNextButton);
                EXPECT_NE(wizard->pTestJob, nullptr);
            }
        }
        if (c.exit != CANCEL_BEFORE_START) {
            ASSERT_TRUE(rig.waitForResult(wizard));
        }
        EXPECT_EQ(rig.restarts(), c.restartsBeforeExit);
        switch (c.exit) {
            case NEXT_AFTER_TEST:
                rig.tap(wizard, wizard->pNextButton);
                rig.frame();
                EXPECT_NE(dynamic_cast<ContextSpeedTest*>(rig.active()), nullptr);
                EXPECT_EQ(rig.restarts(), c.restartsAtEnd);
                // Cancel on the speed test unwinds both pages.
                rig.tap(rig.active(), static_cast<ContextSpeedTest*>(rig.active())->pCancelButton);
                rig.frame();
                break;
            case CANCEL:
            case CANCEL_BEFORE_START:
                rig.tap(wizard, wizard->pCancelButton);
                rig.frame();
                break;
            case BACK_KEY: rig.backKey(); break;
        }
        EXPECT_EQ(rig.active(), options);
        EXPECT_EQ(rig.global->config.bFullScreen, c.bFullScreen);
        EXPECT_EQ(rig.graphics.bFullScreen, c.bFullScreen);
        EXPECT_EQ(rig.restarts(), c.restartsAtEnd);
    }
}

// ---------------------------------------------------------------------------
// Speed test

namespace {
// The speed test on the stack, frames of 0.25 s at the given rates until
// the result is shown (13 frames pass 3 s).
ContextSpeedTest* measure(WizardRig& rig, const std::vector<double>& rates) {
    auto* page = new ContextSpeedTest();
    rig.stack->push(page);
    for (double rate : rates) {
        rig.engine().fps = rate;
        rig.frame({}, 0.25);
    }
    return page;
}
}  // namespace

TEST(SpeedTest, AverageOverFramesDecidesNext) {
    const std::wstring fail1 = L"Your computer isn't fast enough to support network games.";
    const std::wstring fail2 = L"You need at least 20 frames per second.";
    std::vector<double> oneSlow(12, 60.0);
    oneSlow.push_back(6.0);
    struct Case {
        const char* name;
        std::vector<double> rates;
        std::vector<std::wstring> tail;
        bool bNext;
    };
    const Case cases[] = {
        {"exactly 20", std::vector<double>(13, 20.0), {L"Average frames per second: 20.0", L"Success."}, true},
        {"19.97", std::vector<double>(13, 19.97),
         {L"Average frames per second: 20.0", fail1, fail2, L"Failed."}, false},
        // Over frames: (12 x 60 + 6) / 13 = 55.85; over time it would be far lower.
        {"one slow frame", oneSlow, {L"Average frames per second: 55.8", L"Success."}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardRig rig;
        ContextSpeedTest* page = measure(rig, c.rates);
        EXPECT_EQ(page->frameCount, 13);
        EXPECT_EQ(page->state, ContextSpeedTest::STATE_DONE);
        EXPECT_EQ(rig.consoleTail(page->pConsole, c.tail.size()), c.tail);
        EXPECT_EQ(page->pNextButton->bItemDisabled, !c.bNext);
        EXPECT_TRUE(page->pProgressBar->bHidden);
        // One more frame measures nothing more.
        rig.frame({}, 0.25);
        EXPECT_EQ(page->frameCount, 13);
    }
}

TEST(SpeedTest, PageBarExplosionAndNext) {
    WizardRig rig;
    auto* page = rig.show(new ContextSpeedTest());
    EXPECT_TRUE(page->bDeleteOnClose);
    EXPECT_EQ(page->pTitle->text, L"Speed Test");
    EXPECT_EQ(page->pConsole->lines,
              (std::deque<std::wstring>{L"Your computer speed is now being measured.", L"Please wait..."}));
    EXPECT_NE(dynamic_cast<ExplosionEffect*>(page->firstChild), nullptr);
    EXPECT_EQ(page->firstChild->getChildCount(), 50u);
    EXPECT_EQ(page->pProgressBar->position, Vector(0.0f, -120.0f, 0.0f));
    EXPECT_EQ(page->pNextButton->position, Vector(305.0f, -200.0f, 0.0f));
    EXPECT_TRUE(page->pNextButton->bItemDisabled);
    // The frame of the show: full less one frame's share.
    EXPECT_NEAR(page->pProgressBar->fraction, 1.0f - 0.02f / 3.0f, 1e-5f);
    rig.engine().fps = 30.0;
    // Next disabled does nothing.
    rig.tap(page, page->pNextButton);
    EXPECT_EQ(rig.active(), page);
    // Half at 1.5 s; a frame's time is at most 0.5 s.
    ASSERT_NEAR(page->timeInState, 0.06, 1e-9);
    for (double delta : {0.44, 0.5, 0.5}) rig.frame({}, delta);
    EXPECT_NEAR(page->pProgressBar->fraction, 0.5f, 1e-4f);
    EXPECT_FALSE(page->pProgressBar->bHidden);
    // Empty at 3 s (2.99 here), still measuring; hidden once the result is shown.
    for (double delta : {0.5, 0.5, 0.49}) rig.frame({}, delta);
    EXPECT_NEAR(page->pProgressBar->fraction, 0.0f, 0.005f);
    EXPECT_EQ(page->state, ContextSpeedTest::STATE_MEASURING);
    // The burst is gone long before the end.
    EXPECT_EQ(dynamic_cast<ExplosionEffect*>(page->firstChild), nullptr);
    rig.frame({}, 0.02);
    EXPECT_EQ(page->state, ContextSpeedTest::STATE_DONE);
    EXPECT_TRUE(page->pProgressBar->bHidden);
    ASSERT_FALSE(page->pNextButton->bItemDisabled);
    ObjectRef<Context> watch{nullptr};
    watch = page;
    rig.tap(page, page->pNextButton);
    EXPECT_NE(dynamic_cast<ContextNetworkConfig*>(rig.active()), nullptr);
    // Closed, kept beneath the next page until the wizard ends.
    EXPECT_TRUE(page->bCloseRequested);
    EXPECT_NE(watch.get(), nullptr);
}

// ---------------------------------------------------------------------------
// Network configuration

TEST(NetworkConfig, MaximumPlayersFollowTheConnection) {
    WizardRig rig;
    GameConfiguration& config = rig.global->config;
    config.connectionType = 1;
    config.maxPlayers = 2;
    auto* page = rig.show(new ContextNetworkConfig());
    EXPECT_EQ(page->pTitle->text, L"Network Configuration");
    EXPECT_EQ(page->pConnectionChoice->position, Vector(0, 100, 0));
    EXPECT_EQ(page->pConnectionChoice->getValueText(), L"ISDN");
    EXPECT_EQ(page->pPlayersRange->position, Vector(0, 50, 0));
    EXPECT_EQ(page->pCountryChoice->position, Vector(128, -50, 0));
    EXPECT_EQ(config.maxPlayers, 3);
    EXPECT_EQ(page->pPlayersRange->maxValue, 3);
    // The left arrow: Dial-up; then right twice: T1/LAN.
    const float y = page->pConnectionChoice->position.y;
    struct Step {
        float dx;
        int type;
        int most;
    };
    for (const Step& s : {Step{-104.0f, 0, 2}, Step{104.0f, 1, 3}, Step{104.0f, 2, 4}, Step{104.0f, 3, 4}}) {
        SCOPED_TRACE(s.type);
        rig.clickAt(page, s.dx, y);
        rig.frame();
        rig.frame();
        EXPECT_EQ(config.connectionType, s.type);
        EXPECT_EQ(config.maxPlayers, s.most);
        EXPECT_EQ(page->pPlayersRange->maxValue, s.most);
    }
    // Each visit sets it again.
    config.connectionType = 0;
    config.maxPlayers = 4;
    auto* again = rig.show(new ContextNetworkConfig());
    EXPECT_EQ(config.maxPlayers, 2);
    EXPECT_EQ(again->pPlayersRange->maxValue, 2);
    rig.tap(again, again->pNextButton);
    EXPECT_NE(dynamic_cast<ContextCountryMap*>(rig.active()), nullptr);
}

// ---------------------------------------------------------------------------
// Country map

namespace {
// A contact at the world point that goes down in the next frame and stays.
TouchPoint* holdAt(WizardRig& rig, const Context* page, float x, float y) {
    rig.pointAt(page, x, y);
    TouchPoint* p = rig.in().addPointer();
    const Vector at = rig.in().pointer;
    p->position = p->previousPosition = p->pressPosition =
        Oqa::graphicsHooks.logicalToWindow(rig.graphics, at.x, at.y);
    p->position.z = 0.0f;
    p->downFrame = rig.engine().frameCount + 1;
    return p;
}
}  // namespace

TEST(CountryMap, PinFinishAndUnwind) {
    WizardRig rig;
    GameConfiguration& config = rig.global->config;
    // The whole chain as the pages push it, each closed beneath the next.
    ContextNetworkWizard* wizard = rig.openWizard();
    ASSERT_NE(wizard, nullptr);
    Context* options = static_cast<Context*>(wizard->prev);
    struct Watch {
        ObjectRef<Context> ref{nullptr};
    } watches[4];
    watches[0].ref = wizard;
    wizard->bCloseRequested = true;
    auto* speed = rig.show(new ContextSpeedTest());
    watches[1].ref = speed;
    speed->bCloseRequested = true;
    auto* settings = rig.show(new ContextNetworkConfig());
    watches[2].ref = settings;
    rig.tap(settings, settings->pNextButton);
    rig.frame();
    auto* map = dynamic_cast<ContextCountryMap*>(rig.active());
    ASSERT_NE(map, nullptr);
    watches[3].ref = map;
    EXPECT_TRUE(settings->bCloseRequested);

    EXPECT_EQ(map->pCountryChoice->position, Vector(0, 200, 0));
    EXPECT_EQ(map->pMap->position, Vector(0, 0, 0));
    EXPECT_EQ(map->pMap->scale.x, 0.8f);
    EXPECT_EQ(map->pFinishButton->caption, L"Finish");
    EXPECT_EQ(map->pFinishButton->position, Vector(305, -200, 0));
    EXPECT_EQ(map->pConsole->lines, (std::deque<std::wstring>{L"To optimize your network experience,",
                                                                L"click on the map to adjust your current location"}));
    // A fresh place: the pin in the map's centre, Finish disabled.
    EXPECT_EQ(map->pMap->pPushpin->position, Vector(0, 0, 0));
    EXPECT_TRUE(map->pFinishButton->bItemDisabled);

    // Over the map: the crosshair follows, the pointer picture hides.
    rig.pointAt(map, 40.0f, -20.0f);
    rig.frame();
    EXPECT_FALSE(map->pCrosshair->bHidden);
    EXPECT_NEAR(map->pCrosshair->position.x, 40.0f, 1e-3f);
    EXPECT_NEAR(map->pCrosshair->position.y, -20.0f, 1e-3f);
    EXPECT_FALSE(map->bShowPointer);
    // Off it: the reverse; a press there changes nothing.
    rig.clickAt(map, 0.0f, 150.0f);
    rig.frame();
    EXPECT_TRUE(map->pCrosshair->bHidden);
    EXPECT_TRUE(map->bShowPointer);
    EXPECT_EQ(config.location[2], -1.0f);
    // The frame in which that contact ends.
    rig.frame();

    // A click at local (w/4, h/4): the map is 256 x 128 at scale 0.8.
    const float w = 256.0f * 0.8f;
    const float h = 128.0f * 0.8f;
    rig.clickAt(map, w / 4.0f, h / 4.0f);
    rig.frame();
    rig.frame();
    EXPECT_NEAR(config.location[0], 0.7071f, 1e-4f);
    EXPECT_NEAR(config.location[1], 0.7071f, 1e-4f);
    EXPECT_NEAR(config.location[2], 0.0f, 1e-4f);
    EXPECT_NEAR(map->pMap->pPushpin->position.x, w / 4.0f, 1e-3f);
    EXPECT_NEAR(map->pMap->pPushpin->position.y, h / 4.0f, 1e-3f);
    EXPECT_FALSE(map->pFinishButton->bItemDisabled);

    // Near the edges: longitudes near -pi and pi, the pin at each edge.
    for (const float x : {-w / 2.0f + 1.0f, w / 2.0f - 1.0f}) {
        SCOPED_TRACE(x);
        rig.clickAt(map, x, 0.0f);
        rig.frame();
        rig.frame();
        float longitude = 0.0f;
        float latitude = 0.0f;
        Global::anglesFromDirection(Vector(config.location[0], config.location[1], config.location[2]), &longitude,
                                    &latitude);
        EXPECT_NEAR(std::fabs(longitude), PI_F, 0.05f);
        EXPECT_EQ(longitude < 0.0f, x < 0.0f);
        EXPECT_NEAR(map->pMap->pPushpin->position.x, x, 0.05f);
    }

    // A drag: the press places the pin, the move does not.
    TouchPoint* held = holdAt(rig, map, 20.0f, 10.0f);
    rig.frame();
    const Vector placed = map->pMap->pPushpin->position;
    EXPECT_NEAR(placed.x, 20.0f, 1e-3f);
    rig.pointAt(map, -60.0f, -30.0f);
    held->previousPosition = held->position;
    held->position = Oqa::graphicsHooks.logicalToWindow(rig.graphics, rig.in().pointer.x, rig.in().pointer.y);
    held->moveFrame = rig.engine().frameCount + 1;
    rig.frame();
    rig.frame();
    EXPECT_EQ(map->pMap->pPushpin->position, placed);
    held->upFrame = rig.engine().frameCount + 1;
    rig.frame();

    // The country AF: its place, Finish enabled; "--" disables it again.
    const int afPosition = [] {
        for (int i = 0; i < COUNTRY_COUNT; ++i)
            if (std::wstring(countryTable[MenuChoice::recordAt(i)].code) == L"AF") return i;
        return -1;
    }();
    ASSERT_GT(afPosition, 0);
    config.countryIndex = afPosition - 1;
    rig.clickAt(map, 232.0f, 200.0f);
    rig.frame();
    rig.frame();
    EXPECT_EQ(config.countryIndex, afPosition);
    EXPECT_NEAR(config.location[0], 0.7707f, 1e-4f);
    EXPECT_NEAR(config.location[1], 0.5658f, 1e-4f);
    EXPECT_NEAR(config.location[2], -0.2931f, 1e-4f);
    EXPECT_NE(map->pMap->pPushpin->position, placed);
    rig.frame();
    EXPECT_FALSE(map->pFinishButton->bItemDisabled);
    config.countryIndex = 1;
    rig.clickAt(map, -232.0f, 200.0f);
    rig.frame();
    rig.frame();
    EXPECT_EQ(config.countryIndex, 0);
    EXPECT_EQ(config.location[2], -1.0f);
    EXPECT_EQ(map->pMap->pPushpin->position, Vector(0, 0, 0));
    rig.frame();
    EXPECT_TRUE(map->pFinishButton->bItemDisabled);

    // Finish: configured, and the four pages unwind in one tick back to Options.
    rig.clickAt(map, w / 4.0f, h / 4.0f);
    rig.frame();
    rig.frame();
    EXPECT_FALSE(config.networkConfigured);
    rig.tap(map, map->pFinishButton);
    EXPECT_TRUE(config.networkConfigured);
    rig.frame();
    for (const Watch& watch : watches) EXPECT_EQ(watch.ref.get(), nullptr);
    EXPECT_EQ(rig.active(), options);
}

TEST(CountryMap, CancelKeepsTheClickedPlace) {
    WizardRig rig;
    GameConfiguration& config = rig.global->config;
    auto* options = rig.show(new ContextOptions());
    auto* map = rig.show(new ContextCountryMap());
    rig.clickAt(map, 256.0f * 0.8f / 4.0f, 128.0f * 0.8f / 4.0f);
    rig.frame();
    rig.frame();
    rig.tap(map, map->pCancelButton);
    rig.frame();
    EXPECT_EQ(rig.active(), options);
    EXPECT_FALSE(config.networkConfigured);
    EXPECT_NEAR(config.location[0], 0.7071f, 1e-4f);
    EXPECT_NEAR(config.location[1], 0.7071f, 1e-4f);
}
