// The upload pages in a real window on the generated data set: Error
// Reporting pushed by the start-up over a seeded crash log and screenshot
// and sent to a loopback web host; then, from the game's real main menu by
// SDL mouse events, the Hall of Fame (rank 3 pulsing green), More options,
// the score upload, and the career hub's Upload career, each sent. Every
// page is saved as a PNG.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "game/program/GameContextMain.h"
#include "game/screens/ContextCareerUpload.h"
#include "game/screens/ContextSaveTheWorld.h"
#include "menu/ContextErrorReport.h"
#include "menu/ContextHallOfFame.h"
#include "menu/ContextHallOfFameOptions.h"
#include "menu/ContextMessageBox.h"
#include "menu/MenuButton.h"
#include "menu/ContextScoreUpload.h"
#include "menu/MessageConsole.h"
#include "platform/WideText.h"
#include "support/LoopbackHttpServer.h"
#include "support/MainMenuFrameRig.h"
#include "support/NoHttpProxy.h"
#include "support/MenuFrameRig.h"
#include "support/TempHome.h"

namespace {

// Frames until the page's console ends with "Done." (or 20 s).
template <class Page>
bool waitForDone(MainMenuFrameRig& app, Page* page) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (page->pConsole->lines.empty() || page->pConsole->lines.back() != L"Done.") {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        app.frames(1);
    }
    return true;
}

// The nine console lines about the middle of the screen.
int consolePixels(const GraphicsScene::Snapshot& frame) { return whiteMenuPixels(frame, -300, -110, 300, 110); }

// The green of the highlighted row's text in the row of a rank (1 to 10),
// whose text hangs from the row's line at y 150, 120, ...
int greenRowPixels(const GraphicsScene::Snapshot& frame, int rank) {
    const int middle = 150 - 30 * (rank - 1) - 15;
    return countSnapshotPixels(frame, -260, middle - 10, 260, middle + 10, [](uint32_t c) {
        const int green = greenOf(c);
        return green > 200 && green - int(c & 0xFF) >= 50 && green - blueOf(c) >= 100;
    });
}
int whiteRowPixels(const GraphicsScene::Snapshot& frame, int rank) {
    const int middle = 150 - 30 * (rank - 1) - 15;
    return whiteMenuPixels(frame, -260, middle - 10, 260, middle + 10);
}

std::string userFolder(const MainMenuFrameRig& app) { return app.rig.scene.home->userDataFolder(); }

}  // namespace

TEST(UploadPagesFrames, ErrorReportAtStartThenHallOfFameScoreAndCareerUploads) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    NoHttpProxy noProxy;
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\nThank you\r\nEntry 5\r\n");
    MainMenuFrameRig app([](LoaderRig& rig) {
        const std::string folder = rig.scene.home->userDataFolder();
        writeFileBytes(folder + "crash.QV5demo.log", std::string(1234, 'L'));
        writeFileBytes(folder + "crash.QV5demo.jpg", std::string(56789, 'J'));
        rig.global->config.networkConfigured = true;
        rig.global->config.resetHighScores();
        rig.global->highlightedHighScore = 2;
    });
    app.rig.engine().webHost = utf8ToWide(server.hostPort());
    const std::string folder = userFolder(app);

    // Error Reporting first: the files it found, then what the host said.
    ASSERT_TRUE(isA<ContextErrorReport>(app.active()));
    auto* report = static_cast<ContextErrorReport*>(app.active());
    // The mouse's touch point comes with its first press, which no button
    // owns yet: a click on empty space first.
    app.click(0.0f, -100.0f);
    {
        const GraphicsScene::Snapshot frame = app.draw("error-report.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        EXPECT_GT(consolePixels(frame), 300);
    }
    app.click(305.0f, -200.0f, 2);
    ASSERT_NE(report->pUploadJob, nullptr);
    ASSERT_TRUE(waitForDone(app, report)) << wideToUtf8(report->pConsole->lines.back());
    EXPECT_EQ(report->pConsole->lines[report->pConsole->lines.size() - 2], L"Entry 5");
    EXPECT_GT(consolePixels(app.draw("error-report-done.png")), 300);
    ASSERT_TRUE(server.waitForRequest());
    EXPECT_EQ(server.request().rfind("POST /qv5/crashreport.php", 0), 0u);
    // Finish: the crash files are gone.
    app.click(305.0f, -200.0f);
    EXPECT_FALSE(std::filesystem::exists(folder + "crash.QV5demo.log"));
    EXPECT_FALSE(std::filesystem::exists(folder + "crash.QV5demo.jpg"));

    // Past the studio logo and the intro to the main menu; the Hall of Fame.
    for (int i = 0; i < 10 && !isA<GameContextMain>(app.active()); ++i) app.click(0.0f, 0.0f);
    ASSERT_TRUE(isA<GameContextMain>(app.active()));
    app.click(0.0f, -100.0f);
    ASSERT_TRUE(isA<ContextHallOfFame>(app.active()));
    {
        const GraphicsScene::Snapshot frame = app.draw("hall-of-fame.png");
        EXPECT_GT(menuTitlePixels(frame), 40);
        // Rank 3 green, the others white.
        EXPECT_GT(greenRowPixels(frame, 3), 60);
        EXPECT_LT(whiteRowPixels(frame, 3), 10);
        for (int rank : {1, 2, 4, 10}) {
            EXPECT_EQ(greenRowPixels(frame, rank), 0) << rank;
            EXPECT_GT(whiteRowPixels(frame, rank), 60) << rank;
        }
    }

    // More options...; Upload scores; Next; the host's lines.
    app.click(257.0f, -200.0f);
    ASSERT_TRUE(isA<ContextHallOfFameOptions>(app.active()));
    EXPECT_GT(menuTitlePixels(app.draw("hall-of-fame-options.png")), 40);
    app.click(0.0f, 50.0f);
    ASSERT_TRUE(isA<ContextScoreUpload>(app.active()));
    auto* scores = static_cast<ContextScoreUpload*>(app.active());
    EXPECT_GT(consolePixels(app.draw("score-upload.png")), 300);
    app.click(305.0f, -200.0f, 2);
    ASSERT_TRUE(waitForDone(app, scores));
    EXPECT_GT(consolePixels(app.draw("score-upload-done.png")), 300);
    EXPECT_EQ(server.request().rfind("POST /qv5/highscoreupload.php", 0), 0u);
    app.click(305.0f, -200.0f);
    ASSERT_TRUE(isA<ContextHallOfFameOptions>(app.active()));
    // Reset scores, "Are you sure?", Yes: the table reset, no rank pulsing.
    app.rig.global->config.highScores[0].score = 5;
    app.click(0.0f, -50.0f);
    ASSERT_TRUE(isA<ContextMessageBox>(app.active()));
    auto* box = static_cast<ContextMessageBox*>(app.active());
    ASSERT_NE(box->pButton1.get(), nullptr);
    EXPECT_GT(menuTitlePixels(app.draw("reset-scores-box.png")), 40);
    app.click(box->pButton1->position.x, box->pButton1->position.y);
    ASSERT_TRUE(isA<ContextHallOfFameOptions>(app.active()));
    EXPECT_EQ(app.rig.global->config.highScores[0].score, 100000);
    EXPECT_EQ(app.rig.global->highlightedHighScore, -1);
    app.click(0.0f, -200.0f);
    ASSERT_TRUE(isA<ContextHallOfFame>(app.active()));
    app.click(-305.0f, -200.0f);
    ASSERT_TRUE(isA<GameContextMain>(app.active()));

    // Save the World; Upload career; Next; the host's lines.
    app.click(0.0f, -50.0f);
    ASSERT_TRUE(isA<ContextSaveTheWorld>(app.active()));
    app.click(0.0f, -200.0f);
    ASSERT_TRUE(isA<ContextCareerUpload>(app.active()));
    auto* career = static_cast<ContextCareerUpload*>(app.active());
    EXPECT_GT(consolePixels(app.draw("career-upload.png")), 300);
    app.click(305.0f, -200.0f, 2);
    ASSERT_TRUE(waitForDone(app, career));
    EXPECT_GT(consolePixels(app.draw("career-upload-done.png")), 300);
    EXPECT_EQ(server.request().rfind("POST /qv5/careerupload.php", 0), 0u);
    app.click(305.0f, -200.0f);
    ASSERT_TRUE(isA<ContextSaveTheWorld>(app.active()));
}
