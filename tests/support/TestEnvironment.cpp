// The test binary runs headless wherever it is started: offscreen video and
// dummy audio unless the caller chose otherwise.
#include <cstdlib>

extern "C" const char* __asan_default_options() {
    // Mesa's drivers leak at exit.
    return "detect_leaks=0";
}

namespace {
struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} headlessEnvironment;
}  // namespace
