// The network wizard end to end on a display of its own, driven by real X
// input, with the web host at a loopback server of the test: a newcomer
// opens the wizard from Options in a window, runs the connection test (the
// success lines shown), goes on to the speed test (the explosion shown),
// cancels there and quits. The saved record holds the master server the
// test brought back, and the network is still not configured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameConfiguration.h"
#include "support/DigestedReply.h"
#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"
#include "support/LoopbackHttpServer.h"
#include "support/PngFile.h"
#include "support/ShotPixels.h"
#include "support/UserDataEngine.h"

namespace {

// Where the screens' items stand (logical units).
constexpr int WIZARD_BUTTON_Y = -200;
constexpr int WIZARD_CANCEL_X = -305;
constexpr int WIZARD_NEXT_X = 305;
constexpr int MAIN_MENU_OPTIONS_Y = -150;
constexpr int OPTIONS_NETWORK_WIZARD_Y = -100;

// The console's nine white lines about the middle of the screen.
int wizardConsolePixels(const EndToEnd::Picture& p) { return whiteShotPixels(p, -250, -130, 250, 130); }
// The wizard's page with its console's lines, Cancel and Next at the bottom
// corners, no HUD (a chapter's banner over the game is as white).
bool showsWizardConsole(const EndToEnd::Picture& p) {
    return wizardConsolePixels(p) > 1500 && hasBackButton(p) && hasItemEdge(p, MENU_NEXT_X - 80, MENU_BOTTOM_Y) &&
           !showsHud(p);
}

// The pictures taken as the speed test starts: F9 taps a tenth of a second
// down and up, over a second with Next down and one after its release.
constexpr int SPEED_TEST_TAPS = 5;
constexpr double SPEED_TEST_TAP_SECONDS = 0.1;
// The speed test's page, told by the log as it shows; its burst glows over
// the middle, bright then fading, until its pieces (alive 0.333 to 0.5 s)
// start to go: a window wider than the pictures' spacing, 0.21 to 0.31 s
// on a loaded machine, so that one of them always falls in it.
constexpr const char* SPEED_TEST_LINE = "Screen ContextSpeedTest shows at t=";
constexpr ShownWindow BURST_SHOWN{0.05, 0.38};
constexpr int BURST_VISITS = 3;

struct SavedNetworkRecord {
    NetAddress masterServer;
    bool bConfigured = true;
};
SavedNetworkRecord readSavedNetworkRecord(const EndToEnd& game) {
    UserDataEngine user;
    writeFileBytes(user.at("QV5demo.pro"), readFileBytes(game.userFolder() + "QV5demo.pro"));
    writeFileBytes(user.at("QV5demo.hst"), readFileBytes(game.userFolder() + "QV5demo.hst"));
    auto config = std::make_unique<GameConfiguration>();
    return {config->masterServerAddress, config->networkConfigured};
}

}  // namespace

TEST(NetworkWizardEndToEnd, ConnectionTestStoresTheMasterServerAndTheSpeedTestShowsTheExplosion) {
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\n" +
                              digestedReply("masterServer=10.1.2.3:700\nmessage=Welcome\n"));
    EndToEnd::Options options;
    options.extraConfig = "[Oqa]\nwebHost=" + server.hostPort() + "\n";
    options.environment.emplace_back("http_proxy", "");
    EndToEnd game(options);
    ASSERT_TRUE(game.start()) << game.report();
    ASSERT_TRUE(game.waitForLog("createOQA(): Entering game loop.")) << game.report();
    bool bIntroSeen = false;
    skipLogoAndIntro(game, &bIntroSeen);
    if (HasFatalFailure()) return;

    // The name entry over the main menu; a name makes the first profile.
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();
    ASSERT_TRUE(reachScreen(game, "the name entry", showsNameEntry));
    ASSERT_TRUE(game.typeText("Ace")) << game.report();
    ASSERT_TRUE(game.pressKey("Return")) << game.report();
    ASSERT_TRUE(game.waitForLog("Changing profile to 'Ace'...")) << game.report();
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();
    ASSERT_TRUE(reachScreen(game, "the main menu", showsMainMenu));

    // Options, Network Wizard: its introduction.
    ASSERT_TRUE(game.click(0, MAIN_MENU_OPTIONS_Y)) << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    ASSERT_TRUE(game.click(0, OPTIONS_NETWORK_WIZARD_Y)) << game.report();
    ASSERT_TRUE(game.waitForLog("addMessage(): > please allow access to the internet.")) << game.report();
    ASSERT_TRUE(game.waitForLog("Screen ContextNetworkWizard shows at t=")) << game.report();

    // Next: in a window the test starts at once; the host's answer.
    ASSERT_TRUE(game.click(WIZARD_NEXT_X, WIZARD_BUTTON_Y)) << game.report();
    ASSERT_TRUE(game.waitForLog("addMessage(): > Starting...")) << game.report();
    ASSERT_TRUE(game.waitForLog("addMessage(): > Connection test was successful.", 30.0)) << game.report();
    ASSERT_TRUE(game.waitForLog("addMessage(): > Welcome")) << game.report();
    ASSERT_TRUE(game.waitForLog("addMessage(): > Done.")) << game.report();
    ASSERT_TRUE(server.waitForRequest()) << game.report();
    EXPECT_EQ(server.request().rfind("POST /qv5/nettest.php HTTP/1.0\r\n", 0), 0u);
    EndToEnd::Picture success;
    EXPECT_TRUE(reachScreen(game, "the success lines", showsWizardConsole, &success));
    EXPECT_TRUE(EndToEnd::writePicturePng(success, testOutputPath("connection-test.png")));

    // Next: the speed test, the explosion behind it for its first half
    // second. Next is clicked with F9 taps while it is down and after its
    // release; the log says when the page showed, and the pictures taken
    // while its burst surely glowed are judged. A loaded machine's frames
    // may all fall beside it: then Cancel and the wizard again, three visits
    // at most; the window is wider than the pictures' spacing, so the right
    // program always gets one, and the log alone is no burst.
    EndToEnd::Picture speed;
    std::string shot;
    for (int visit = 1; visit <= BURST_VISITS && shot.empty(); ++visit) {
        if (visit > 1) {
            ASSERT_TRUE(game.click(WIZARD_CANCEL_X, WIZARD_BUTTON_Y)) << game.report();
            ASSERT_TRUE(game.waitForFrame()) << game.report();
            ASSERT_TRUE(game.click(0, OPTIONS_NETWORK_WIZARD_Y)) << game.report();
            ASSERT_TRUE(game.waitForLog("addMessage(): > please allow access to the internet.")) << game.report();
            ASSERT_TRUE(game.waitForLog("Screen ContextNetworkWizard shows at t=")) << game.report();
            ASSERT_TRUE(game.click(WIZARD_NEXT_X, WIZARD_BUTTON_Y)) << game.report();
            ASSERT_TRUE(game.waitForLog("addMessage(): > Done.", 30.0)) << game.report();
        }
        ASSERT_TRUE(game.movePointer(WIZARD_NEXT_X, WIZARD_BUTTON_Y)) << game.report();
        const std::vector<std::string> shots = game.clickWithPictures(SPEED_TEST_TAPS, SPEED_TEST_TAP_SECONDS);
        ASSERT_FALSE(shots.empty()) << game.report();
        ASSERT_TRUE(catchLoggedScreen(game, SPEED_TEST_LINE, "the speed test's burst", showsSpeedTestExplosion,
                                      BURST_SHOWN, SPEED_TEST_TAPS, SPEED_TEST_TAP_SECONDS, shots, &speed, &shot,
                                      visit < BURST_VISITS ? LineAlone::RETRIED : LineAlone::FAILS));
    }
    EXPECT_TRUE(game.logHas("addMessage(): > Your computer speed is now being measured.")) << game.report();
    EXPECT_TRUE(EndToEnd::writePicturePng(speed, testOutputPath("speed-test.png")));

    // Cancel unwinds both pages back to Options; Back to the main menu,
    // which saves; Quit.
    ASSERT_TRUE(game.click(WIZARD_CANCEL_X, WIZARD_BUTTON_Y)) << game.report();
    ASSERT_TRUE(game.waitForFrame()) << game.report();
    ASSERT_TRUE(game.click(WIZARD_CANCEL_X, WIZARD_BUTTON_Y)) << game.report();
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();
    ASSERT_TRUE(reachScreen(game, "the main menu", showsMainMenu));
    ASSERT_TRUE(game.click(WIZARD_CANCEL_X, WIZARD_BUTTON_Y)) << game.report();
    EXPECT_EQ(game.waitForExit(), 0) << game.report();
    EXPECT_TRUE(game.waitForLog("~Oqa(): Done. Clean exit.")) << game.report();

    const SavedNetworkRecord saved = readSavedNetworkRecord(game);
    EXPECT_EQ(saved.masterServer, NetAddress(0x0A010203u, 700));
    EXPECT_FALSE(saved.bConfigured);
    // In a window all along: nothing rebuilt the presentation.
    EXPECT_FALSE(game.logHas("Restarting to apply configuration.")) << game.report();
    const std::string output = game.programOutput();
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;
    EXPECT_FALSE(game.logHas("OpenGL error")) << game.report();
}
