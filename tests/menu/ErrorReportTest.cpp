// Error Reporting: which crash files make a report wait, the page with and
// without a configured network (the wizard's way back), the upload of the
// files found (their sizes, the parts in order, base names only), the debug
// lines only outside release, the cap on a file's size, the back key, and
// when the crash files go.
#include "menu/ContextErrorReport.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/object/ObjectReference.h"
#include "fx/TextLabel.h"
#include "menu/ContextCountryMap.h"
#include "menu/ContextNetworkWizard.h"
#include "menu/CrashFileNames.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MessageConsole.h"
#include "platform/WideText.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempHome.h"
#include "support/UploadScreenRig.h"
#include "support/WizardPictures.h"

namespace {

const char* const LOG = "crash.QV5demo.log";
const char* const DUMP = "crash.QV5demo.mdmp";
const char* const SHOT = "crash.QV5demo.jpg";
const char* const TRAFFIC = "crash.QV5demo.net";

std::string okReply(const std::string& body) { return "HTTP/1.0 200 OK\r\n\r\n" + body; }

struct ErrorReportRig : UploadScreenRig {
    using UploadScreenRig::UploadScreenRig;
    void seed(const char* name, size_t size, char fill = 'x') { writeFileBytes(user.at(name), std::string(size, fill)); }
    void seedAll() {
        for (const char* name : {LOG, DUMP, SHOT, TRAFFIC}) seed(name, 10);
    }
    bool has(const char* name) const { return std::filesystem::exists(user.at(name)); }
    std::vector<std::string> present() const {
        std::vector<std::string> names;
        for (const char* name : {LOG, DUMP, SHOT, TRAFFIC})
            if (has(name)) names.emplace_back(name);
        return names;
    }
    // The page over a menu, as the start-up leaves it over the opening screens.
    ContextErrorReport* open() {
        show(new ContextMenu());
        return show(new ContextErrorReport());
    }
    bool hasLine(const ContextErrorReport* page, const std::wstring& line) const {
        for (const std::wstring& kept : page->pConsole->lines)
            if (kept == line) return true;
        return false;
    }
};

}  // namespace

TEST(ErrorReport, ALogOrAMiniDumpMakesAReportWait) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        bool bWaiting;
    };
    const Case cases[] = {
        {"log only", {LOG}, true},
        {"mini dump only", {DUMP}, true},
        {"screenshot only", {SHOT}, false},
        {"recording only", {TRAFFIC}, false},
        {"none", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorReportRig rig;
        for (const char* name : c.files) rig.seed(name, 3);
        EXPECT_EQ(isCrashReportWaiting(), c.bWaiting);
    }
    ErrorReportRig rig;
    EXPECT_EQ(getCrashMiniDumpPath(), utf8ToWide(rig.user.at(DUMP)));
    EXPECT_EQ(getCrashNetTrafficPath(), utf8ToWide(rig.user.at(TRAFFIC)));
}

// Configured: the intro and the names of the files Next would send, Next
// enabled, no wizard button; the back key leaves the page open.
TEST(ErrorReport, ConfiguredPageListsTheFilesAndIgnoresTheBackKey) {
    ErrorReportRig rig;
    rig.seed(LOG, 5);
    rig.seed(SHOT, 5);
    auto* page = rig.open();
    EXPECT_TRUE(page->bDeleteOnClose);
    EXPECT_EQ(page->pBefore, rig.global->menuBackground);
    EXPECT_EQ(page->pTitle->text, L"Error Reporting");
    EXPECT_EQ(page->pTitle->position, Vector(0.0f, 200.0f, 0.0f));
    EXPECT_EQ(page->pConsole->lines,
              (std::deque<std::wstring>{L"An error report has been found on your computer.",
                                        L"Please help us to improve the game",
                                        L"by submitting your report automatically!",
                                        L"crash.QV5demo.log, crash.QV5demo.jpg"}));
    EXPECT_EQ(page->pCancelButton->position, Vector(-305.0f, -200.0f, 0.0f));
    EXPECT_EQ(page->pCancelButton->caption, L"\x02  Cancel");
    EXPECT_EQ(page->pNextButton->position, Vector(305.0f, -200.0f, 0.0f));
    EXPECT_FALSE(page->pNextButton->bItemDisabled);
    EXPECT_EQ(page->pWizardButton, nullptr);

    ObjectRef<Context> watch{nullptr};
    watch = page;
    rig.backKey();
    rig.frame();
    EXPECT_EQ(watch.get(), page);
    EXPECT_EQ(rig.active(), page);
    EXPECT_EQ(rig.present(), (std::vector<std::string>{LOG, SHOT}));
}

// Not configured: two more lines and the wizard button, Next disabled; the
// wizard finished, the page is back with Next enabled and the button
// disabled but still there.
TEST(ErrorReport, NotConfiguredAsksForTheWizardFirst) {
    ErrorReportRig rig(false);
    WizardPictures pictures(rig.resources);
    rig.seedAll();
    auto* page = rig.open();
    const std::vector<std::wstring> expectedTail = {L"", L"Before your error can be reported,",
                                                     L"you'll need to run the network wizard first."};
    EXPECT_EQ(UploadScreenRig::tail(page->pConsole, 3), expectedTail);
    ASSERT_NE(page->pWizardButton, nullptr);
    EXPECT_EQ(page->pWizardButton->caption, L"Network Wizard...");
    EXPECT_EQ(page->pWizardButton->position, Vector(0.0f, -200.0f, 0.0f));
    EXPECT_FALSE(page->pWizardButton->bItemDisabled);
    EXPECT_TRUE(page->pNextButton->bItemDisabled);
    rig.tap(page, page->pNextButton);
    EXPECT_EQ(page->pUploadJob, nullptr);

    rig.tap(page, page->pWizardButton);
    auto* wizard = dynamic_cast<ContextNetworkWizard*>(rig.active());
    ASSERT_NE(wizard, nullptr);
    wizard->bCloseRequested = true;
    auto* map = rig.show(new ContextCountryMap());
    const float east[3] = {1.0f, 0.0f, 0.0f};
    std::copy(east, east + 3, rig.global->config.location);
    rig.tap(map, map->pFinishButton);
    rig.frame();
    ASSERT_EQ(rig.active(), page);
    EXPECT_TRUE(rig.global->config.networkConfigured);
    EXPECT_FALSE(page->pNextButton->bItemDisabled);
    ASSERT_NE(page->pWizardButton, nullptr);
    EXPECT_TRUE(page->pWizardButton->bItemDisabled);
    EXPECT_EQ(rig.present().size(), 4u);
}

// A log of 1,234 and a screenshot of 56,789 bytes: their parts after the
// four standard ones, named by the files' base names; the debug lines only
// outside release; the host's lines, then Finish, which closes the page and
// deletes the files.
TEST(ErrorReport, UploadsTheFilesFoundShowsTheReplyAndFinishes) {
    for (const bool bRelease : {false, true}) {
        SCOPED_TRACE(bRelease ? "release" : "not release");
        ErrorReportRig rig;
        rig.engine().bReleaseMode = bRelease;
        rig.seed(LOG, 1234, 'L');
        rig.seed(SHOT, 56789, 'J');
        LoopbackHttpServer server(okReply("Thanks\r\nTicket 7"));
        rig.webHostAt(server);
        auto* page = rig.open();
        ObjectRef<Context> watch{nullptr};
        watch = page;
        rig.tap(page, page->pNextButton);
        ASSERT_NE(page->pUploadJob, nullptr);
        ASSERT_TRUE(rig.waitForOutcome(page));

        std::vector<std::wstring> expected;
        if (!bRelease) expected = {L"DEBUG: Adding crashLog", L"DEBUG: Adding crashScreenshot"};
        for (const wchar_t* line : {L"Uploading error data (58,023 bytes).", L"Please wait...", L"Connected.",
                                    L"Thanks", L"Ticket 7", L"Done."})
            expected.emplace_back(line);
        EXPECT_EQ(UploadScreenRig::tail(page->pConsole, expected.size()), expected);
        EXPECT_EQ(page->pNextButton->caption, L"Finish");
        EXPECT_FALSE(page->pNextButton->bItemDisabled);

        ASSERT_TRUE(server.waitForRequest());
        const std::string request = server.request();
        EXPECT_EQ(request.rfind("POST /qv5/crashreport.php HTTP/1.0\r\n", 0), 0u);
        std::vector<size_t> at;
        for (const char* name : {"platform", "gameName", "gameVersion", "gamePatch", "crashLog", "crashScreenshot"}) {
            at.push_back(request.find(std::string("name=\"") + name + "\""));
            EXPECT_NE(at.back(), std::string::npos) << name;
        }
        for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]);
        EXPECT_EQ(request.find("crashMiniDump"), std::string::npos);
        EXPECT_EQ(request.find("crashNetTraffic"), std::string::npos);
        const std::string logHead =
            "name=\"crashLog\"; filename=\"crash.QV5demo.log\"\r\nContent-Type: application/octet-stream\r\n\r\n";
        const size_t log = request.find(logHead);
        ASSERT_NE(log, std::string::npos);
        EXPECT_EQ(request.compare(log + logHead.size(), 1234 + 4, std::string(1234, 'L') + "\r\n--"), 0);
        const std::string shotHead = "name=\"crashScreenshot\"; filename=\"crash.QV5demo.jpg\"\r\n";
        const size_t shot = request.find(shotHead);
        ASSERT_NE(shot, std::string::npos);
        EXPECT_NE(request.find(std::string(56789, 'J') + "\r\n--", shot), std::string::npos);
        // The user folder, which holds the user's name, is not sent.
        EXPECT_EQ(request.find(rig.user.logged.home.userDataFolder()), std::string::npos);

        EXPECT_EQ(rig.present().size(), 2u);
        rig.tap(page, page->pNextButton);
        rig.frame();
        EXPECT_EQ(watch.get(), nullptr);
        EXPECT_TRUE(rig.present().empty());
    }
}

// A log over 16 MiB is left out and logged; a file that went after the page
// was built is skipped; the others go.
TEST(ErrorReport, AnOversizedFileIsLeftOutAndAVanishedOneSkipped) {
    ErrorReportRig rig;
    rig.engine().bReleaseMode = false;
    std::filesystem::resize_file((writeFileBytes(rig.user.at(LOG), ""), rig.user.at(LOG)), 20u << 20);
    rig.seed(DUMP, 100);
    rig.seed(TRAFFIC, 11, 'N');
    LoopbackHttpServer server(okReply("ok"));
    rig.webHostAt(server);
    auto* page = rig.open();
    // Listed: what Next would send.
    EXPECT_TRUE(rig.hasLine(page, L"crash.QV5demo.mdmp, crash.QV5demo.net"));
    std::filesystem::remove(rig.user.at(DUMP));
    rig.tap(page, page->pNextButton);
    ASSERT_TRUE(rig.waitForOutcome(page));
    // The console's lines, as logged.
    EXPECT_TRUE(rig.user.logContains("> Uploading error data (11 bytes)."));
    EXPECT_FALSE(rig.user.logContains("> DEBUG: Adding crashLog"));
    EXPECT_FALSE(rig.user.logContains("> DEBUG: Adding crashMiniDump"));
    EXPECT_TRUE(rig.user.logContains("> DEBUG: Adding crashNetTraffic"));
    EXPECT_TRUE(rig.user.logContains("crash.QV5demo.log left out: the file of 20971520 bytes is larger than 16777216 "
                                     "bytes"));
    ASSERT_TRUE(server.waitForRequest());
    const std::string request = server.request();
    EXPECT_EQ(request.find("crashLog"), std::string::npos);
    EXPECT_EQ(request.find("crashMiniDump"), std::string::npos);
    EXPECT_NE(request.find("name=\"crashNetTraffic\"; filename=\"crash.QV5demo.net\""), std::string::npos);
}

// The crash files go after a successful upload, or when the page is left
// with the network configured and nothing attempted; they stay otherwise,
// and the page is offered again at the next start.
TEST(ErrorReport, TheCrashFilesGoOnlyWhenTheyAreDoneWith) {
    enum Way { CANCEL, FAIL_THEN_CANCEL, BUSY_THEN_CANCEL, SUCCEED_THEN_FINISH };
    struct Case {
        const char* name;
        bool bConfigured;
        Way way;
        bool bDeleted;
    };
    const Case cases[] = {
        {"cancel, not configured", false, CANCEL, false},
        {"cancel, configured, nothing attempted", true, CANCEL, true},
        {"a failed upload", true, FAIL_THEN_CANCEL, false},
        {"cancel while busy", true, BUSY_THEN_CANCEL, false},
        {"a successful upload", true, SUCCEED_THEN_FINISH, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorReportRig rig(c.bConfigured);
        rig.seedAll();
        LoopbackHttpServer server(okReply("ok"), c.way == BUSY_THEN_CANCEL ? 300 : 0);
        if (c.way == FAIL_THEN_CANCEL)
            rig.webHostClosed();
        else
            rig.webHostAt(server);
        auto* page = rig.open();
        Context* under = static_cast<Context*>(page->prev);
        if (c.way != CANCEL) rig.tap(page, page->pNextButton);
        if (c.way == FAIL_THEN_CANCEL || c.way == SUCCEED_THEN_FINISH) {
            ASSERT_TRUE(rig.waitForOutcome(page));
        }
        if (c.way == FAIL_THEN_CANCEL) {
            EXPECT_EQ(page->pConsole->lines.back(), L"Failed.");
            rig.tap(page, page->pNextButton);
            EXPECT_TRUE(page->pNextButton->bItemDisabled);
            EXPECT_FALSE(page->bCloseRequested);
        }
        rig.tap(page, c.way == SUCCEED_THEN_FINISH ? page->pNextButton : page->pCancelButton);
        rig.frame();
        EXPECT_EQ(rig.active(), under);
        EXPECT_EQ(rig.present().size(), c.bDeleted ? 0u : 4u);
        EXPECT_EQ(isCrashReportWaiting(), !c.bDeleted);
        if (c.way == BUSY_THEN_CANCEL) {
            ASSERT_TRUE(server.waitForClientClose());
        }
    }
}
