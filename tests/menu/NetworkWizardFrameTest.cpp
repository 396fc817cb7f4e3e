// The network wizard in a real window on the generated data set, reached
// from the game's real main menu through Options by SDL mouse events, with
// a loopback web host: the connection test's success lines, the speed test
// with its explosion, the network configuration, and the country map with
// the pin (its red head) and the crosshair (its white ring) where they
// belong; Finish returns to Options. Each page is saved as a PNG.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "game/program/GameContextMain.h"
#include "menu/ContextCountryMap.h"
#include "menu/ContextNetworkConfig.h"
#include "menu/ContextNetworkWizard.h"
#include "menu/ContextOptions.h"
#include "menu/ContextSpeedTest.h"
#include "menu/MenuButton.h"
#include "menu/MenuValueItem.h"
#include "menu/MessageConsole.h"
#include "menu/WorldMap.h"
#include "platform/WideText.h"
#include "support/DigestedReply.h"
#include "support/LoopbackHttpServer.h"
#include "support/MainMenuFrameRig.h"
#include "support/NoHttpProxy.h"
#include "support/MenuFrameRig.h"

namespace {

// The pin's head: the data set's red.
int redAround(const GraphicsScene::Snapshot& frame, int x, int y, int half) {
    return countSnapshotPixels(frame, x - half, y - half, x + half, y + half, [](uint32_t c) {
        const int r = int(c & 0xFF);
        return r > 150 && greenOf(c) < 110 && blueOf(c) < 110;
    });
}

// The crosshair's ring.
int whiteAround(const GraphicsScene::Snapshot& frame, int x, int y, int half) {
    return whiteMenuPixels(frame, x - half, y - half, x + half, y + half);
}

bool hasLine(const MessageConsole* console, const std::wstring& line) {
    for (const std::wstring& kept : console->lines)
        if (kept == line) return true;
    return false;
}

}  // namespace

TEST(NetworkWizardFrames, FourPagesFromTheMainMenu) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    NoHttpProxy noProxy;
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\n" +
                              digestedReply("masterServer=10.1.2.3:700\nmessage=Welcome\n"));
    MainMenuFrameRig app;
    app.rig.engine().webHost = utf8ToWide(server.hostPort());
    GameConfiguration& config = app.rig.global->config;
    for (int i = 0; i < 10 && !isA<GameContextMain>(app.active()); ++i) app.click(0.0f, 0.0f);
    app.click(0.0f, -150.0f);
    ASSERT_TRUE(isA<ContextOptions>(app.active()));
    Context* options = app.active();

    // The connection test: in a window, Next starts at once.
    app.click(0.0f, -100.0f);
    ASSERT_TRUE(isA<ContextNetworkWizard>(app.active()));
    auto* wizard = static_cast<ContextNetworkWizard*>(app.active());
    EXPECT_TRUE(wizard->pDesktopCheckBox->bHidden);
    EXPECT_GT(menuTitlePixels(app.draw("network-wizard.png")), 40);
    app.click(305.0f, -200.0f);
    ASSERT_NE(wizard->pTestJob, nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (wizard->pNextButton->bItemDisabled && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        app.frames(1);
    }
    ASSERT_FALSE(wizard->pNextButton->bItemDisabled);
    EXPECT_TRUE(hasLine(wizard->pConsole, L"Connection test was successful."));
    EXPECT_TRUE(hasLine(wizard->pConsole, L"Welcome"));
    EXPECT_EQ(config.masterServerAddress, NetAddress(0x0A010203u, 700));
    {
        const GraphicsScene::Snapshot frame = app.draw("network-wizard-success.png");
        // The nine console lines about the centre.
        EXPECT_GT(whiteMenuPixels(frame, -300, -40, 300, 40), 300);
    }

    // The speed test at a steady 60 frames per second, the burst in the middle.
    app.rig.engine().fps = 60.0;
    // Two frames in: the burst at its widest.
    app.click(305.0f, -200.0f, 3);
    ASSERT_TRUE(isA<ContextSpeedTest>(app.active()));
    auto* speed = static_cast<ContextSpeedTest*>(app.active());
    {
        const GraphicsScene::Snapshot frame = app.draw("speed-test.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        // Orange fire over most of the middle.
        EXPECT_GT(countSnapshotPixels(frame, -150, -100, 150, 100,
                                      [](uint32_t c) { return int(c & 0xFF) > 180 && blueOf(c) < 150; }),
                  20000);
    }
    for (int i = 0; i < 80 && speed->state != ContextSpeedTest::STATE_DONE; ++i) app.frames(1);
    ASSERT_FALSE(speed->pNextButton->bItemDisabled);
    EXPECT_TRUE(hasLine(speed->pConsole, L"Average frames per second: 60.0"));
    app.draw("speed-test-done.png");

    // The network configuration.
    app.click(305.0f, -200.0f);
    ASSERT_TRUE(isA<ContextNetworkConfig>(app.active()));
    EXPECT_GT(menuTitlePixels(app.draw("network-config.png")), 40);

    // The country map: the pin in the middle, Finish disabled.
    app.click(305.0f, -200.0f);
    ASSERT_TRUE(isA<ContextCountryMap>(app.active()));
    auto* map = static_cast<ContextCountryMap*>(app.active());
    app.moveMouse(0.0f, 150.0f);
    {
        const GraphicsScene::Snapshot frame = app.draw("country-map.png");
        EXPECT_GT(redAround(frame, 0, 5, 6), 20);
        EXPECT_EQ(whiteAround(frame, 60, -30, 14), 0);
    }
    EXPECT_TRUE(map->pFinishButton->bItemDisabled);
    // Over the map: the crosshair's ring round the pointer.
    app.moveMouse(60.0f, -30.0f);
    EXPECT_FALSE(map->pCrosshair->bHidden);
    {
        const GraphicsScene::Snapshot frame = app.draw("country-map-crosshair.png");
        EXPECT_GT(whiteAround(frame, 60, -30, 14), 20);
    }
    // A click at (w/4, h/4) of the 256 x 128 map at 0.8: the pin moves there.
    app.click(51.0f, 26.0f);
    EXPECT_NEAR(map->pMap->pPushpin->position.x, 51.0f, 0.6f);
    EXPECT_NEAR(map->pMap->pPushpin->position.y, 26.0f, 0.6f);
    app.moveMouse(0.0f, 150.0f);
    {
        const GraphicsScene::Snapshot frame = app.draw("country-map-clicked.png");
        EXPECT_GT(redAround(frame, 51, 31, 6), 20);
        EXPECT_EQ(redAround(frame, 0, 5, 6), 0);
    }

    // Finish: configured, and back on Options.
    ASSERT_FALSE(map->pFinishButton->bItemDisabled);
    app.click(305.0f, -200.0f);
    EXPECT_TRUE(config.networkConfigured);
    EXPECT_EQ(app.active(), options);
}
