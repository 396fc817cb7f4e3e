// A headless frame of the matchmaking screen drawn from the generated data
// set while it waits for a match: the status lines at the top, the Cancel
// button at the bottom left, the countdown bar at the bottom middle. The
// frame is read back, saved as a PNG for review and checked where the
// pieces stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Global.h"
#include "app/PercentageBar.h"
#include "game/screens/ContextNetManager.h"
#include "masterserver/MasterServerStandIn.h"
#include "menu/MenuButton.h"
#include "menu/MessageConsole.h"
#include "support/GraphicsScene.h"
#include "support/MenuFrameRig.h"

TEST(NetManagerFrame, WaitingForAMatch) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    MenuFrameRig rig;
    MasterServerStandIn master("127.0.0.1", 0);
    ASSERT_TRUE(master.isOpen());
    rig.global->config.masterServerAddress = NetAddress(0x7F000001u, master.getPort());
    auto* screen = new ContextNetManager(3, false, false);
    rig.stack->push(screen);
    // Registered, then 3 s of the 10 s wait; the mouse rests in an empty corner.
    for (int i = 0; i < 100 && screen->state != ContextNetManager::STATE_WAITINGFORMATCH; ++i) {
        rig.frames(1, 790.0f, 10.0f);
        master.poll(0.0);
    }
    ASSERT_EQ(screen->state, ContextNetManager::STATE_WAITINGFORMATCH);
    rig.frames(60, 790.0f, 10.0f);
    EXPECT_NEAR(screen->progressBar->fraction, 0.7f, 0.01f);
    ASSERT_EQ(screen->console->lines.size(), 3u);

    const GraphicsScene::Snapshot frame = rig.draw("netmanager-waiting-frame.png");
    // Three status lines under the top line (y 200), centred.
    EXPECT_GT(whiteMenuPixels(frame, -200, 120, 200, 200), 150) << "status lines";
    EXPECT_EQ(litMenuPixels(frame, -380, 120, -260, 200), 0) << "nothing left of the lines";
    // The Cancel button's frame and caption at (-305, -200), 160 wide.
    EXPECT_GT(litMenuPixels(frame, -385, -225, -225, -175), 400) << "Cancel";
    // The countdown bar, 128 wide in the middle of the bottom line, green
    // from its left end to 70 % (x 25.6) and empty after.
    auto green = [](uint32_t c) { return greenOf(c) > 120 && redOf(c) < greenOf(c) - 40; };
    EXPECT_GT(countSnapshotPixels(frame, -55, -204, 15, -196, green), 300) << "filled part";
    EXPECT_EQ(countSnapshotPixels(frame, 35, -204, 55, -196, green), 0) << "empty part";
    // Nothing where the world map would stand before a match.
    EXPECT_EQ(litMenuPixels(frame, -40, -160, 40, -120), 0) << "no map";
}
