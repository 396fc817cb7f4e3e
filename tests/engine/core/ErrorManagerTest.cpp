#include "engine/core/ErrorManager.h"

#include <gtest/gtest.h>

#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "platform/WideText.h"
#include "support/ChildProcess.h"
#include "support/LoggedEngine.h"
#include "support/TempHome.h"

namespace {

// The report quotes both this function's name and the asserted expression, so renaming the
// function or the variable breaks AssertionUsesStatementForm.
void assertNotCreateWad() {
    bool bCreateWad = true;
    OQA_ASSERT(!bCreateWad);
}

void startBareEngineWithLog() {
    // Never deleted: the child process ends inside the fatal error.
    Oqa* engine = new Oqa(Oqa::BareTag{});
    engine->pLogger = new Logger();
}

}  // namespace

TEST(ErrorManager, FatalErrorReportsLogsAndExits255) {
    TempHome home;
    ChildResult r = runInChild([] {
        startBareEngineWithLog();
        OQA_FATAL(L"Failed to open file '%s' (errno %d)", L"gfx/x.tga", 2);
    });
    EXPECT_EQ(r.exitStatus, 255);
    EXPECT_NE(r.output.find("*** ERROR *** Error: Failed to open file 'gfx/x.tga' (errno 2)\n Function: "),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(" File: ErrorManagerTest.cpp\n Line: "), std::string::npos) << r.output;

    std::string log = LoggedEngine::logTextIn(home);
    std::string crashLog = readFileBytes(home.userDataFolder() + "crash.QV5demo.log");
    EXPECT_NE(log.find("error(): Error: Failed to open file"), std::string::npos) << log;
    EXPECT_NE(log.find("error(): Forced exit.\n"), std::string::npos) << log;
    // Equal contents mean the crash log is copied after the last line, "Forced exit.", has been
    // written.
    EXPECT_EQ(crashLog, log);
}

TEST(ErrorManager, AssertionUsesStatementForm) {
    TempHome home;
    ChildResult r = runInChild([] {
        startBareEngineWithLog();
        assertNotCreateWad();
    });
    EXPECT_EQ(r.exitStatus, 255);
    EXPECT_NE(r.output.find("*** ERROR *** Error: Assertion failed.\n Statement: !bCreateWad\n Function: assertNotCreateWad()"),
              std::string::npos)
        << r.output;
}

TEST(ErrorManager, WorksWithoutEngineOrLog) {
    TempHome home;
    ChildResult r = runInChild([] { ErrorManager::error(L"plain %s", L"text"); });
    EXPECT_EQ(r.exitStatus, 255);
    // A direct call to error() prints the bare text; the function, file and line come with the
    // macros.
    EXPECT_EQ(r.output, "*** ERROR *** plain text\n");
}

TEST(ErrorManager, SetsShuttingDownBeforeTheBox) {
    TempHome home;
    ChildResult r = runInChild([] {
        startBareEngineWithLog();
        // The hook prints from inside the release step, so its line coming first shows that the
        // flag is set and the release done before the message appears.
        oqaReleasePresentationHook = [] { printf("shuttingDown=%d\n", OQA->bShuttingDown ? 1 : 0); };
        OQA->pGraphics = reinterpret_cast<OqaGraphics*>(OQA);  // only tested for presence
        ErrorManager::error(L"x");
    });
    EXPECT_EQ(r.exitStatus, 255);
    EXPECT_EQ(r.output, "shuttingDown=1\n*** ERROR *** x\n");
}

TEST(ErrorManager, NestedFatalErrorLeavesAtOnce) {
    TempHome home;
    ChildResult r = runInChild([] {
        startBareEngineWithLog();
        // Needs no return statement, since error() does not come back. The first error is logged
        // before the screenshot step, but its message is never printed because the second one
        // exits from within that step.
        oqaCrashScreenshotHook = [](const std::wstring&) -> bool { ErrorManager::error(L"second"); };
        OQA->pGraphics = reinterpret_cast<OqaGraphics*>(OQA);
        ErrorManager::error(L"first");
    });
    EXPECT_EQ(r.exitStatus, 255);
    EXPECT_EQ(r.output, "*** ERROR *** second\n");
    std::string log = LoggedEngine::logTextIn(home);
    EXPECT_NE(log.find("error(): first"), std::string::npos);
}

TEST(ErrorManager, GLErrorNames) {
    struct Case {
        unsigned code;
        const wchar_t* name;
    } cases[] = {{0, L"GL_NO_ERROR"},          {0x500, L"GL_INVALID_ENUM"},     {0x501, L"GL_INVALID_VALUE"},
                 {0x502, L"GL_INVALID_OPERATION"}, {0x503, L"GL_STACK_OVERFLOW"}, {0x504, L"GL_STACK_UNDERFLOW"},
                 {0x505, L"GL_OUT_OF_MEMORY"},     {0x506, L"Unknown error."}};
    // 0x506 has no name of its own here and gets the fallback text.
    for (const Case& c : cases) EXPECT_EQ(ErrorManager::getGLErrorName(c.code), c.name) << c.code;
}

TEST(ErrorManager, CrashScreenshotPathIsInUserDataFolder) {
    TempHome home;
    EXPECT_EQ(ErrorManager::getCrashScreenshotPath(), utf8ToWide(home.userDataFolder() + "crash.QV5demo.jpg"));
}
