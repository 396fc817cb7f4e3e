// The test binary runs headless wherever it is started: offscreen video and
// dummy audio unless the caller chose otherwise.
#include <cstdlib>

#ifdef OQA_LSAN_SUPPRESSIONS
// Leak checks stay on; only the OpenGL driver's own leaks are ignored.
extern "C" const char* __lsan_default_options() { return "suppressions=" OQA_LSAN_SUPPRESSIONS; }
#endif

namespace {
struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} headlessEnvironment;
}  // namespace
