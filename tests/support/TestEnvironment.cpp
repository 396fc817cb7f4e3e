// The test binary runs headless wherever it is started: offscreen video and
// dummy audio unless the caller chose otherwise. The software renderer draws
// on the calling thread.
//
// One process runs a whole test suite, so leaks are checked after every test
// and the report names the test that made them. A process that has loaded
// the OpenGL driver checks no more: the checker must stop every thread the
// driver made, and under load it sometimes crashes doing so. A suite's tests
// therefore either all need a GL context or none does, so that a shuffled
// order checks as many as the written one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#ifdef OQA_LSAN_SUPPRESSIONS
#include <sanitizer/lsan_interface.h>

// Only the OpenGL driver's own leaks are ignored.
extern "C" const char* __lsan_default_options() { return "suppressions=" OQA_LSAN_SUPPRESSIONS; }

// Freed memory stays poisoned for the last 32 MB freed, not 256: the leak
// check after every test walks every chunk held back, and a game test frees
// hundreds of megabytes; a late use of what was freed is still caught.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }
#endif

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LP_NUM_THREADS", "0", 0);
    }
} headlessEnvironment;

#ifdef OQA_LSAN_SUPPRESSIONS
// Whether a Mesa driver is mapped into this process.
bool openGLDriverLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("_dri.so") != std::string::npos || line.find("libgallium") != std::string::npos) return true;
    return false;
}

class LeakCheckPerTest : public testing::EmptyTestEventListener {
    bool bDriverLoaded = false;
    bool bLeaked = false;
    std::string driverLoadedBy;
    int uncheckedTests = 0;

    void OnTestEnd(const testing::TestInfo& test) override {
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        if (bDriverLoaded) {
            ++uncheckedTests;
            return;
        }
        if (openGLDriverLoaded()) {
            bDriverLoaded = true;
            driverLoadedBy = name;
            return;
        }
        // A leak is reported once: the first one fails the process, and
        // later checks would only repeat it.
        if (bLeaked) return;
        if (__lsan_do_recoverable_leak_check() != 0) {
            bLeaked = true;
            std::fprintf(stderr, "[  LEAKED  ] %s: LeakSanitizer found the leaks above at its end\n", name.c_str());
        }
    }

    void OnTestProgramEnd(const testing::UnitTest& unitTest) override {
        if (uncheckedTests > 0)
            std::printf("Leak checks stopped after %s loaded the OpenGL driver; %d later test%s ran unchecked.\n",
                        driverLoadedBy.c_str(), uncheckedTests, uncheckedTests == 1 ? "" : "s");
        if (!bDriverLoaded && !bLeaked) return;  // the exit-time check runs as usual
        std::fflush(nullptr);
        _exit(unitTest.Passed() && !bLeaked ? 0 : 1);
    }
};

// Appended first, so its end-of-program step runs after every other
// listener's (the result printers and the XML writer).
struct ListenerInstaller {
    ListenerInstaller() { testing::UnitTest::GetInstance()->listeners().Append(new LeakCheckPerTest); }
} listenerInstaller;
#endif

}  // namespace
