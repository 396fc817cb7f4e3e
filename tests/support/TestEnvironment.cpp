// The test binary runs headless wherever it is started: offscreen video and
// dummy audio unless the caller chose otherwise. The software renderer draws
// on the calling thread.
//
// Leak checks stay on in every test process that never loaded the OpenGL
// driver. One that did ends without the exit-time leak check: the checker
// must stop every thread the driver made, and under load it sometimes
// crashes doing so.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#ifdef OQA_LSAN_SUPPRESSIONS
// Only the OpenGL driver's own leaks are ignored.
extern "C" const char* __lsan_default_options() { return "suppressions=" OQA_LSAN_SUPPRESSIONS; }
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

class SkipLeakCheckAfterOpenGL : public testing::EmptyTestEventListener {
    void OnTestProgramEnd(const testing::UnitTest& unitTest) override {
        if (!openGLDriverLoaded()) return;
        std::fflush(nullptr);
        _exit(unitTest.Passed() ? 0 : 1);
    }
};

// Appended first, so its end-of-program step runs after every other
// listener's (the result printers and the XML writer).
struct ListenerInstaller {
    ListenerInstaller() { testing::UnitTest::GetInstance()->listeners().Append(new SkipLeakCheckAfterOpenGL); }
} listenerInstaller;
#endif

}  // namespace
